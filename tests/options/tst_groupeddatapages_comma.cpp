// Runs with LC_ALL=de_DE.UTF-8: numbers are shown with a decimal comma, while the
// width items are the program's own texts with a point.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include <memory>

#include "kvoptiontabulon3.h"
#include "tbnpagegroupeddata.h"
#include "tbntestsupport.h"

// Checks that the two grouped-data pages write numbers with a comma and read back both spellings.
// QtTest runs the slots in the order declared, so a wrong locale shows up in the first test,
// before the tests that rely on it.
class TstGroupedDataPagesComma : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }
    void localeHasACommaPoint();
    void widthRoundTrip_data();
    void widthRoundTrip();
    void listedItemChosen();
    void startRoundTrip();
};

void TstGroupedDataPagesComma::localeHasACommaPoint()
{
    QCOMPARE(QLocale().decimalPoint(), QLatin1Char(','));
}

void TstGroupedDataPagesComma::widthRoundTrip_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.5") << 0.5 << "0,5";
    QTest::newRow("2.5") << 2.5 << "2,5";
    QTest::newRow("0.25") << 0.25 << "0,25";
    QTest::newRow("negative") << -0.75 << "-0,75";
}

void TstGroupedDataPagesComma::widthRoundTrip()
{
    QFETCH(double, width);
    QFETCH(QString, text);
    // Both pages must treat the width alike, and each round gets fresh options, so nothing carries
    // over from the first page.
    for (bool polygon : {false, true}) {
        KvOptionTabulon3 options;
        options.Histogram_Width = width;
        std::unique_ptr<KvPropertiesPage> page;
        if (polygon)
            page = std::make_unique<TbnPageFreqPoly>(&options);
        else
            page = std::make_unique<TbnPageHistogram>(&options);
        page->updateWidgets();
        auto *combo = page->findChild<QComboBox *>(QStringLiteral("defaultWidth"));
        // Formatted with a comma, the width matches no item and stands in the edit field.
        QCOMPARE(combo->currentText(), text);
        QCOMPARE(combo->findText(text), -1);
        // The index stays at 0 although the edit field holds other text. The four rows have
        // different widths, so update() can only pass all of them by reading the text, not item 0.
        QCOMPARE(combo->currentIndex(), 0);
        page->update();
        QCOMPARE(options.Histogram_Width, width);
        QCOMPARE(combo->currentText(), text);
    }
}

void TstGroupedDataPagesComma::listedItemChosen()
{
    KvOptionTabulon3 options;
    TbnPageHistogram page(&options);
    page.updateWidgets();
    auto *combo = page.findChild<QComboBox *>(QStringLiteral("defaultWidth"));
    // Choosing the item puts "0.25" with a point in the field, and update() must read that as 0.25
    // before showing it as "0,25".
    combo->setCurrentIndex(combo->findText(QStringLiteral("0.25")));
    page.update();
    QCOMPARE(options.Histogram_Width, 0.25);
    QCOMPARE(combo->currentText(), QStringLiteral("0,25"));
}

void TstGroupedDataPagesComma::startRoundTrip()
{
    KvOptionTabulon3 options;
    options.Histogram_AutoStartGroups = false;
    options.Histogram_StartGroups = 1.5;
    TbnPageFreqPoly page(&options);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.updateWidgets();
    auto *start = page.findChild<QLineEdit *>(QStringLiteral("start"));
    QCOMPARE(start->text(), QStringLiteral("1,5"));
    start->clear();
    // Key clicks go through any validator on the field, which setText() would bypass, so the minus
    // and the comma must both be accepted.
    QTest::keyClicks(start, QStringLiteral("-7,25"));
    QCOMPARE(start->text(), QStringLiteral("-7,25"));
    page.update();
    QCOMPARE(options.Histogram_StartGroups, -7.25);
    start->clear();
    // An empty field is not left empty: update() puts a number back, again with a decimal comma.
    page.update();
    QCOMPARE(start->text(), QStringLiteral("1000000000001,199951"));
}

QTEST_MAIN(TstGroupedDataPagesComma)
#include "tst_groupeddatapages_comma.moc"
