/*
 * Checks how stem labels are written when the decimal point is a comma, first on the label
 * function alone and then on a whole plot. The plot is drawn into a recording device, so the test
 * compares the texts painted and their order instead of pixels. Nothing here sets the locale, so
 * the run itself must supply one with a comma point.
 */
#include <QtTest>

#include <QPainter>

#include "kvstemleafgraph.h"
#include "tabulondata3.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

// Stem texts in a locale whose decimal point is a comma.
class TestStemLeafComma : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row.
    void init() { TbnTest::clearSettings(); }

    // Checks the precondition of the other tests; a failure here means the wrong locale, not wrong
    // stem texts.
    void localeHasACommaPoint() { QCOMPARE(QLocale().decimalPoint(), QLatin1Char(',')); }

    // The leaf is the digit at 10^power and the stem is what stands left of it. With power -3,
    // 12.05 keeps two decimals, "12,05"; with power 0, 1230 loses its units digit, "123".
    void stemText_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("text");
        QTest::newRow("units end in the point") << 3.0 << -1 << "3,";
        QTest::newRow("zero units") << 0.0 << -1 << "0,";
        QTest::newRow("negative units") << -2.0 << -1 << "-2,";
        QTest::newRow("tenths") << 0.3 << -2 << "0,3";
        QTest::newRow("negative tenths") << -1.7 << -2 << "-1,7";
        QTest::newRow("hundredths") << 12.05 << -3 << "12,05";
        QTest::newRow("tens") << 1230.0 << 0 << "123";
        QTest::newRow("zero") << 0.0 << 0 << "0";
        QTest::newRow("two-digit leaves") << 1200.0 << 1 << "12";
    }

    void stemText()
    {
        QFETCH(double, x);
        QFETCH(int, power);
        QTEST(KvStemLeafGraph::stemLabelText(x, power), "text");
    }

    void plotWritesCommaStems()
    {
        TabulonData3 doc;
        // A title would be recorded too and break the exact list of texts below.
        doc.options.title.clear();
        doc.options.StemLeaf_SortData = true;
        doc.options.StemLeaf_RoundLeaf = false;
        doc.options.StemLeaf_AllowSplit = false;
        doc.options.StemLeaf_NumStems = 12;
        for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
            doc.options.dataSets[i].columns[0] = -1;
        doc.options.dataSets[0].graphType = TbnGraphType::stemLeafPlot;
        doc.options.dataSets[0].columns[0] = 0;
        // Typed the way a German user types them.
        doc.columns[0].setText(0, QStringLiteral("2,5"));
        doc.columns[0].setText(1, QStringLiteral("-1,2"));
        doc.columns[0].setText(2, QStringLiteral("3,7"));
        doc.columns[0].invalidateStatistics();

        KvStemLeafGraph g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        {
            // The painter's scope ends the painting before the recorded texts are read.
            QPainter p(&dev);
            g.setData(&doc);
            g.draw(&p, QRect(0, 0, 600, 400), &map, false);
        }
        // A mismatch leaves the test here, so the loop cannot index past the six labels. Values
        // from -1.2 to 3.7 need stems -1 to 3, with zero split by sign into -0 and 0.
        QCOMPARE(g.stemCount, 6);
        const QStringList labels{ "-1,", "-0,", "0,", "1,", "2,", "3," };
        for (int k = 0; k < g.stemCount; ++k)
            QCOMPARE(g.stemLabels[k], labels.at(k));
        QStringList texts = dev.texts();
        // Stems from the top (3,) down, then the leaves 2, 5, 7 in sorted order.
        QCOMPARE(texts, QStringList({ "3,", "2,", "1,", "0,", "-0,", "-1,", "2", "5", "7" }));
        // Matches the three values, not the six stems.
        QCOMPARE(map.regions.size(), 3);
    }
};

QTEST_MAIN(TestStemLeafComma)
#include "tst_stemleaf_comma.moc"
