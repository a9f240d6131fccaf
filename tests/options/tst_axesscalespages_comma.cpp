/*
 * Checks how the scales and axes pages handle numbers in a comma locale. A test puts text into a
 * page's field, calls update() to carry it into a KvOptionPlane5, then compares both the stored
 * number and the text the page writes back. The locale comes from the environment, so
 * initTestCase() ends the run at once if the decimal point is another one.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include "kvaaxespage.h"
#include "kvascalespage.h"
#include "kvoptionplane5.h"
#include "tbntestsupport.h"

// Runs with LC_ALL=de_DE.UTF-8: the system decimal point is ",". The pages show numbers
// the way the user types them here and read both decimal points.
class TstAxesScalesPagesComma : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QLocale::system().decimalPoint() == QLatin1Char(','),
                 "this test must run in a comma locale (run it through ctest)");
    }
    void init() { TbnTest::clearSettings(); }

    void measurement_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("hundredths");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("comma") << "12,5" << 1250.0 << "12,5";
        QTest::newRow("point") << "0.25" << 25.0 << "0,25";
        QTest::newRow("whole") << "40" << 4000.0 << "40";
    }

    void measurement()
    {
        QFETCH(QString, typed);
        QFETCH(double, hundredths);
        QFETCH(QString, shownAfter);
        KvOptionPlane5 plane;
        plane.setDefaults(0, QStringLiteral("Tbn"));
        // The member counts hundredths: 1250 is 12.5, which the page must show as "12,5" without a
        // trailing zero.
        plane.xScaleMeasurement = 1250;
        KvAScalesPage page(&plane);
        page.updateWidgets();
        auto *xScale = page.findChild<QLineEdit *>(QStringLiteral("xScale"));
        QCOMPARE(xScale->text(), QStringLiteral("12,5"));
        // What the page shows is what the box accepts.
        QString shown = xScale->text();
        // validate() takes the text and the cursor position by non-const reference, so both need
        // to be local variables.
        int position = 0;
        QCOMPARE(xScale->validator()->validate(shown, position), QValidator::Acceptable);
        xScale->setText(typed);
        page.update();
        // The tolerance is relative (1.25e-6 for 1250), so a new row needs an expected value above
        // zero.
        QVERIFY(qAbs(plane.xScaleMeasurement - hundredths) < 1e-9 * hundredths);
        QCOMPARE(xScale->text(), shownAfter);
    }

    void axisWidth()
    {
        KvOptionPlane5 plane;
        plane.setDefaults(0, QStringLiteral("Tbn"));
        KvAAxesPage page(&plane);
        page.updateWidgets();
        auto *width = page.findChild<QComboBox *>(QStringLiteral("xLineWidth"));
        // Typed without a unit: the page must read 1.5 points and add the "pt" itself.
        width->setEditText(QStringLiteral("1,5"));
        page.update();
        QCOMPARE(plane.xAxis.AxisPen.widthPoints(), 1.5);
        QCOMPARE(plane.xAxis.AxisPen.widthText(), QStringLiteral("1,5pt"));
        QCOMPARE(width->currentText(), QStringLiteral("1,5pt"));
        // The width text written back reads again as the same width.
        page.update();
        QCOMPARE(plane.xAxis.AxisPen.widthPoints(), 1.5);
    }
};

QTEST_MAIN(TstAxesScalesPagesComma)
#include "tst_axesscalespages_comma.moc"
