/*
 * Checks the one shared object that holds the calculation conventions: its starting values, its
 * reset and the names offered for the choices. The slots work on the same instance, so a test that
 * changes a setting has to put it back.
 */
#include <QtTest>
#include "tabuloncompatibility.h"

class TestCompatibility : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndSingleInstance()
    {
        TabulonCompatibility &c = tabulonCompatibility();
        QCOMPARE(&c, &tabulonCompatibility());
        // With no parent, no other QObject deletes the instance through ownership.
        QCOMPARE(c.parent(), static_cast<QObject *>(nullptr));
        QCOMPARE(c.CalcQuartile, 0);
        QCOMPARE(c.ShowSampleSD, true);
        QCOMPARE(c.CalcPercentile, 0);
        QCOMPARE(c.CalcSeasonalised, 0);
    }
    void resetRestoresFactoryConventions()
    {
        TabulonCompatibility &c = tabulonCompatibility();
        // All four settings are moved off their defaults first, so a field forgotten by the reset
        // would show.
        c.CalcQuartile = 2;
        c.ShowSampleSD = false;
        c.CalcPercentile = 1;
        c.CalcSeasonalised = 1;
        c.resetToDefaults();
        QCOMPARE(c.CalcQuartile, 0);
        QCOMPARE(c.ShowSampleSD, true);
        QCOMPARE(c.CalcPercentile, 0);
        QCOMPARE(c.CalcSeasonalised, 0);
    }
    void choiceNames()
    {
        QCOMPARE(TabulonCompatibility::quartileMethodNames(),
                 QStringList({ "Exclude Median", "Include Median", "Use P75 and P25" }));
        QCOMPARE(TabulonCompatibility::percentileMethodNames(),
                 QStringList({ "Interpolated (Excel Style)", "Discrete" }));
        QCOMPARE(TabulonCompatibility::seasonalisedMethodNames(),
                 QStringList({ "Method One", "Method Two" }));
    }
};

QTEST_GUILESS_MAIN(TestCompatibility)
#include "tst_compatibility.moc"
