/*
 * Tests an options record and the data-series records inside it through three kinds of storage:
 * the settings, the current versioned document stream, and an older byte layout that is read here
 * but not written. The settings tests store keys or raw ini text, reset a fresh record and compare
 * its fields. The stream tests build bytes in memory, read them back, and often check where the
 * stream stands afterwards as well as the values. The settings and the statistics conventions
 * behind tabulonCompatibility() are shared by the whole process, so both are put back before each
 * test. Many tests preset a field first, to show whether reading overwrites it or leaves it alone.
 */
#include <QtTest>
#include <QBuffer>

#include "kvoptiontabulon3.h"
#include "kvsettings.h"
#include "kvutilities.h"
#include "tabuloncompatibility.h"
#include "tbnlegacybytes.h"
#include "tbntestsupport.h"

namespace {

// Runs the callback on a stream over a local byte array and returns what it wrote. The stream has
// no file behind it, so tests can cut, compare or extend the bytes freely.
QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Qt encodes fonts, pens and brushes differently from one stream version to the next, so the
    // version is pinned here. Tests that read these bytes back set the same version on their input
    // stream; a mismatch would shift every field after the first such value.
    out.setVersion(QDataStream::Qt_4_6);
    write(out);
    return bytes;
}

// A complete data-series record with the given columns and point-style count.
QByteArray dataSetRecord(qint32 c0, qint32 c1, qint32 c2, qint32 count, int stylesPresent)
{
    // The leading 3 is the record's own version and the first true marks it complete. The count is
    // written apart from the styles that follow it, so a test can claim more styles than the bytes
    // hold. Each style is a pen, a brush, an alpha of 200 and its loop index as the point index.
    return written([=](QDataStream &s) {
        KvOptionDataSet ds;
        s << qint32(3) << true << qint32(5) << c0 << c1 << c2 << qint32(3) << qint32(5) << ds.dsPen
          << ds.dsBrush << true << qint32(3) << QColor(Qt::red) << QColor(Qt::red) << true << qint32(7)
          << qint32(150) << false << qint32(0) << qint32(1) << true << true << true << qint32(4) << true
          << true << 1.0 << 1.0 << true << count;
        for (int i = 0; i < stylesPresent; ++i)
            s << ds.dsPen << QBrush(Qt::green) << qint32(200) << qint32(i);
    });
}

} // namespace

// Qt Test runs the private slots by name. A slot ending in _data fills the rows for the test of
// the same name, which then runs once per row, so the two names must stay in step. init() is not a
// test itself.
class TestOptionTabulon3 : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Without it, keys stored by one row, or conventions
    // changed by settingsRoundTrip, would show up in the next one's defaults.
    void init()
    {
        TbnTest::clearSettings();
        tabulonCompatibility().resetToDefaults();
    }

    // These are the values of a bare construction, before any reset has read the settings. They
    // are not the defaults a user's page gets: a reset with empty settings turns 12 histogram
    // groups into 10 and 12 stems into 15, and replaces the plain title font and its invalid
    // colour.
    void constructionValues()
    {
        KvOptionTabulon3 o;
        QCOMPARE(o.General_StartGraphType, 20);
        QVERIFY(!o.General_TitleFont_Color.isValid());
        QCOMPARE(o.General_TitleFont, QFont());
        QCOMPARE(o.StemLeaf_Font, defaultFont());
        QCOMPARE(o.StemLeaf_FontColor, QColor(Qt::black));
        QCOMPARE(o.StemLeaf_High, QStringLiteral("H"));
        QCOMPARE(o.Histogram_NumberGroups, 12);
        QCOMPARE(o.Histogram_Width, -1.0);
        QCOMPARE(o.StemLeaf_NumStems, 12);
        QVERIFY(!o.UseLabelBasedAxes);
        QCOMPARE(o.reservedA, 11859);
        QCOMPARE(o.reservedB, -9141);
        QCOMPARE(o.Resolution_Clipboard, 300);
        QCOMPARE(o.Resolution_OLE, 300);
        QCOMPARE(o.Resolution_SaveAs, 72);
        for (bool q : o.quickStats)
            QVERIFY(!q);
    }
    void palette_data()
    {
        // In row 0 the pen's 128 becomes 255 in the brush and its two zero channels become 127,
        // which is half of 255 rounded down. Black has no hue to tint, so the last two rows expect
        // black for both.
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<QColor>("brush");
        QTest::addColumn<int>("pointType");
        // Brushes: the light tint at 0.5 of each pen colour, worked by hand in HWB.
        QTest::newRow("0") << 0 << QColor(128, 0, 0) << QColor(255, 127, 127) << 3;
        QTest::newRow("1") << 1 << QColor(0, 128, 0) << QColor(127, 255, 127) << 4;
        QTest::newRow("2") << 2 << QColor(128, 128, 0) << QColor(255, 255, 127) << 1;
        QTest::newRow("3") << 3 << QColor(0, 0, 128) << QColor(127, 127, 255) << 6;
        QTest::newRow("4") << 4 << QColor(128, 0, 128) << QColor(255, 127, 255) << 5;
        QTest::newRow("5") << 5 << QColor(0, 128, 128) << QColor(127, 255, 255) << 2;
        // The colours stop varying after the sixth series. Index 6 checks the first black entry
        // and index 23 the last series of the array.
        QTest::newRow("6") << 6 << QColor(Qt::black) << QColor(Qt::black) << 3;
        QTest::newRow("23") << 23 << QColor(Qt::black) << QColor(Qt::black) << 3;
    }
    void palette()
    {
        QFETCH(int, index);
        QFETCH(QColor, pen);
        QFETCH(QColor, brush);
        QFETCH(int, pointType);
        KvOptionTabulon3 o;
        o.resetToDefaults();
        const KvOptionDataSet &ds = o.dataSets[index];
        QCOMPARE(ds.dsPen.color(), pen);
        QCOMPARE(ds.dsBrush.color(), brush);
        QCOMPARE(ds.dsBrush.style(), Qt::SolidPattern);
        QCOMPARE(ds.PointType, pointType);
        // The box position follows the index, so series 0 gets 0.5 and series 23 gets 23.5.
        QCOMPARE(ds.boxPosition, index + 0.5);
        QCOMPARE(ds.boxThickness, 0.8);
        // With the settings cleared, this is the start graph type for a missing key, which the
        // reset hands on to the series.
        QCOMPARE(ds.graphType, 20);
    }
    // With no settings at all every keyed field takes the value for a missing key,
    // which for a few fields differs from the factory value.
    void resetWithEmptySettings()
    {
        KvOptionTabulon3 o;
        o.resetToDefaults();
        QCOMPARE(o.General_TitleFont, defaultFont()); // the 15 pt of the reset does not survive
        QCOMPARE(o.General_TitleFont_Color, QColor(Qt::black));
        QCOMPARE(o.General_LegendFont_Color, QColor(Qt::black));
        QCOMPARE(o.Histogram_NumberGroups, 10);
        QCOMPARE(o.Histogram_Width, -1.0); // automatic, as a record is made
        QCOMPARE(o.StemLeaf_NumStems, 15);
        QVERIFY(o.PieGraph_AngledText);
        QVERIFY(!o.CFPlot_ShowArrow);
        QVERIFY(o.StemLeaf_SortData);
        QVERIFY(o.stemLeafSortLeft);
        QVERIFY(!o.StemLeaf_RoundLeaf);
        QCOMPARE(o.BarCol_WidthRatio, 0.4);
        QCOMPARE(o.General_StartGraphType, 20);
        QVERIFY(o.lineGraphUsesLabels); // no key: keeps the factory value
        QCOMPARE(o.Resolution_SaveAs, 72);
        // The reset also sets the process-wide conventions, not only the record it is called on.
        QVERIFY(tabulonCompatibility().ShowSampleSD);
    }
    void boundedKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        // The accepted range is 0 to 26, and a stored value outside it moves to the nearer end
        // instead of falling back to the default: 40 gives 26 and -3 gives 0.
        QTest::newRow("start type 40") << "General_StartGraphType" << QVariant(40) << QVariant(26);
        QTest::newRow("start type -3") << "General_StartGraphType" << QVariant(-3) << QVariant(0);
        QTest::newRow("start type 5") << "General_StartGraphType" << QVariant(5) << QVariant(5);
        // The ratio is held between 0.01 and 0.5 in the same way, so 0.9 gives 0.5 and 0.001 gives
        // 0.01.
        QTest::newRow("width ratio 0.9") << "BarCol_WidthRatio" << QVariant(0.9) << QVariant(0.5);
        QTest::newRow("width ratio 0.001") << "BarCol_WidthRatio" << QVariant(0.001) << QVariant(0.01);
        QTest::newRow("width ratio 0.25") << "BarCol_WidthRatio" << QVariant(0.25) << QVariant(0.25);
        // A key that is present but not a number is not treated as missing. It converts to 0,
        // whereas a missing key would give 10.
        QTest::newRow("unreadable int") << "Histogram_NumberGroups" << QVariant("abc") << QVariant(0);
    }
    void boundedKeys()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        {
            // The settings object lives only in this block, so the value is stored and the object
            // gone before the reset reads it. The group must be "Tbn", where the reset looks.
            KvSettings s;
            s.beginGroup(QStringLiteral("Tbn"));
            s.setValue(key, stored);
        }
        KvOptionTabulon3 o;
        o.resetToDefaults();
        // The field to compare is chosen by key, and any key not named here is compared with
        // Histogram_NumberGroups. A data row for another key therefore needs a branch of its own.
        if (key == QLatin1String("General_StartGraphType")) {
            QCOMPARE(o.General_StartGraphType, expected.toInt());
            // The bounded value must reach the series too, not just the record's own field.
            for (const KvOptionDataSet &ds : o.dataSets)
                QCOMPARE(ds.graphType, expected.toInt());
        } else if (key == QLatin1String("BarCol_WidthRatio")) {
            QCOMPARE(o.BarCol_WidthRatio, expected.toDouble());
        } else {
            QCOMPARE(o.Histogram_NumberGroups, expected.toInt());
        }
    }
    void settingsRoundTrip()
    {
        KvOptionTabulon3 a;
        a.resetToDefaults();
        // Each value set from here on differs from what a reset with empty settings gives, so a
        // field that was not stored or not read back shows up as a failed comparison below.
        a.General_TitleEqn = true;
        a.General_TitleFont = QFont(QStringLiteral("Liberation Sans"), 21);
        a.General_LegendFont_Color = QColor(1, 2, 3);
        a.General_StartGraphType = 5;
        a.BarCol_WidthRatio = 0.3;
        a.Histogram_Width = 2.5;
        a.StemLeaf_High = QStringLiteral("high");
        a.StemLeaf_SortData = false;
        a.Picto_Orientate = 2;
        a.Resolution_OLE = 150;
        a.dataSets[3].PointSize = 13;
        a.dataSets[3].dsPen.setColor(QColor(9, 8, 7));
        a.dataSets[3].dsPen.setWidthPoints(2.0);
        a.dataSets[3].dsBrush = QBrush(QColor(4, 5, 6), Qt::Dense3Pattern);
        a.dataSets[23].CycleLen = 12;
        a.dataSets[23].ShowResiduals = false;
        // The conventions are not fields of the record, yet writeSettings stores them beside it in
        // the "Tbn" group, as the CalcQuartile check below shows.
        tabulonCompatibility().CalcQuartile = 2;
        tabulonCompatibility().ShowSampleSD = false;
        a.writeSettings(QStringLiteral("Tbn"));
        {
            KvSettings s;
            const QStringList groups = s.childGroups();
            QVERIFY(groups.contains(QStringLiteral("Tbn")));
            QVERIFY(groups.contains(QStringLiteral("Tbn - DataSet 0")));
            QVERIFY(groups.contains(QStringLiteral("Tbn - DataSet 23")));
            // The series groups run from 0 to 23, one for each of the 24 series, so a group
            // numbered 24 would mean the writer ran past the array.
            QVERIFY(!groups.contains(QStringLiteral("Tbn - DataSet 24")));
            // The plane's axes and grid have groups of their own beside "Tbn".
            QVERIFY(groups.contains(QStringLiteral("Tbn-x")));
            QVERIFY(groups.contains(QStringLiteral("Tbn-Grid")));
            s.beginGroup(QStringLiteral("Tbn - DataSet 3"));
            // A series stores exactly 17 keys. Adding or dropping a stored field changes this
            // number and must be done on purpose, in the reader as well as the writer.
            QCOMPARE(s.childKeys().size(), 17);
            s.endGroup();
            s.beginGroup(QStringLiteral("Tbn"));
            QVERIFY(!s.contains(QStringLiteral("stemLeafSortLeft")));
            QCOMPARE(s.value(QStringLiteral("CalcQuartile")).toInt(), 2);
        }
        // Puts the conventions back to their defaults, so that the two checks at the end can pass
        // only if the reset of b reads them from the settings.
        tabulonCompatibility().resetToDefaults();
        KvOptionTabulon3 b;
        b.resetToDefaults();
        QVERIFY(b.General_TitleEqn);
        QCOMPARE(b.General_TitleFont, a.General_TitleFont);
        QCOMPARE(b.General_LegendFont_Color, QColor(1, 2, 3));
        QCOMPARE(b.General_StartGraphType, 5);
        // Series 0 of a still held 20 from its own reset when General_StartGraphType was changed
        // to 5. b gets 5 all the same, because on reading the start type decides each series'
        // graph type.
        QCOMPARE(b.dataSets[0].graphType, 5);
        QCOMPARE(b.BarCol_WidthRatio, 0.3);
        QCOMPARE(b.Histogram_Width, 2.5);
        QCOMPARE(b.StemLeaf_High, QStringLiteral("high"));
        // This flag has no key of its own, as checked above. It comes out false because
        // StemLeaf_SortData was stored as false; with no stored key both are true.
        QVERIFY(!b.stemLeafSortLeft);
        QCOMPARE(b.Picto_Orientate, 2);
        QCOMPARE(b.Resolution_OLE, 150);
        QCOMPARE(b.dataSets[3].PointSize, 13);
        QCOMPARE(b.dataSets[3].dsPen.color(), QColor(9, 8, 7));
        QCOMPARE(b.dataSets[3].dsPen.widthPoints(), 2.0);
        QCOMPARE(b.dataSets[3].dsBrush.style(), Qt::Dense3Pattern);
        QCOMPARE(b.dataSets[23].CycleLen, 12);
        QVERIFY(!b.dataSets[23].ShowResiduals);
        QCOMPARE(tabulonCompatibility().CalcQuartile, 2);
        QVERIFY(!tabulonCompatibility().ShowSampleSD);
    }
    // Each new page reads its defaults from the settings as they are when it is made,
    // however the settings changed since the page before: written by another program
    // (the same size, a later time), removed, set through a settings object still open,
    // stored by Save as Default. The same for a reset and for a new page's options.
    void newPageFollowsChangedSettings_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("asNewPage");
        // The test tells the changes apart by their position in this list, 0 to 4, and the loop
        // below runs to 5. Adding or moving an entry means changing the loop bound and the
        // branches in the test together. With the two ways of resetting there are ten rows.
        const char *const changes[] = { "file rewritten", "file removed", "value set, not yet synced",
                                        "options saved as default", "fallback file of the organisation" };
        for (bool asNewPage : { false, true })
            for (int change = 0; change < 5; ++change)
                QTest::addRow("%s%s", changes[change], asNewPage ? ", new page" : "") << change << asNewPage;
    }
    void newPageFollowsChangedSettings()
    {
        QFETCH(int, change);
        QFETCH(bool, asNewPage);
        // Both entry points must see the changed settings, so each change is run once through
        // either of them.
        const auto reset = [asNewPage](KvOptionTabulon3 &o) {
            if (asNewPage)
                o.resetNewToDefaults();
            else
                o.resetToDefaults();
        };
        const QString path = KvSettings().fileName();
        const auto writeFile = [&path](const QByteArray &text, const QDateTime &time) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        // The first record is made from known text and checked, so that anything remembered from
        // this read would be caught when the second record is made.
        writeFile("[Tbn]\nHistogram_NumberGroups=11\n[Tbn - DataSet 4]\nPointSize=8\n", before);
        KvOptionTabulon3 first;
        reset(first);
        QCOMPARE(first.Histogram_NumberGroups, 11);
        QCOMPARE(first.dataSets[4].PointSize, 8);

        // These are the expected values for the changes that store 22 and 9; other branches
        // override them. The 15 stems are the value for a missing key, and change 3 writes back
        // that same 15 from the first record.
        int groups = 22, pointSize = 9, stems = 15;
        // The fallback file sits one directory above the program's own settings file.
        const QString orgFile = QFileInfo(path).absolutePath() + QStringLiteral("/../Wendrake.ini");
        if (change == 0) {
            // 22 replaces 11 and 9 replaces 8, so each number keeps its digit count and the file
            // its length. A reader that compared sizes alone would see no change.
            writeFile("[Tbn]\nHistogram_NumberGroups=22\n[Tbn - DataSet 4]\nPointSize=9\n", before.addSecs(1));
        } else if (change == 1) {
            QVERIFY(QFile::remove(path));
            groups = 10; // the value of a missing key
            // A missing series key leaves the field as it was, so this is the PointSize a series
            // is built with.
            pointSize = 5;
        }
        KvSettings open; // stays open, unsynced, while the second page is made
        if (change == 2) {
            open.setValue(QStringLiteral("Tbn/Histogram_NumberGroups"), 22);
            open.setValue(QStringLiteral("Tbn - DataSet 4/PointSize"), 9);
        } else if (change == 3) {
            // The record from the first read is altered and saved, so the second one must see what
            // this process has just written itself.
            first.Histogram_NumberGroups = 22;
            first.dataSets[4].PointSize = 9;
            first.writeSettings(QStringLiteral("Tbn"));
        } else if (change == 4) {
            // A key the program's file lacks comes from the organisation's file; one it
            // has does not.
            QFile org(orgFile);
            QVERIFY(org.open(QIODevice::WriteOnly | QIODevice::Truncate));
            org.write("[Tbn]\nHistogram_NumberGroups=22\nStemLeaf_NumStems=7\n");
            // The program's file still holds 11 groups and point size 8, and these win over the
            // fallback's 22. Only the stem count, absent from the program's file, comes from the
            // fallback as 7.
            groups = 11;
            pointSize = 8;
            stems = 7;
        }
        KvOptionTabulon3 second;
        reset(second);
        // Removed before the comparisons, because a failing QCOMPARE returns from the test at once
        // and would leave the fallback file behind for later tests. For the other changes there is
        // no such file and the call does nothing.
        QFile::remove(orgFile);
        QCOMPARE(second.Histogram_NumberGroups, groups);
        QCOMPARE(second.dataSets[4].PointSize, pointSize);
        QCOMPARE(second.StemLeaf_NumStems, stems);
    }
    // A new page's options are those a reset gives a new record, and it sets the
    // statistics conventions from the settings as a reset does, also when the settings
    // did not change since the page before and the conventions were changed unsaved.
    void newPageAsReset()
    {
        QFile file(KvSettings().fileName());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Tbn]\nCalcQuartile=2\nShowSampleSD=false\nStemLeaf_High=up\n"
                   "[Tbn - DataSet 2]\nPointSize=14\n");
        // Closing flushes the buffered text to disk, so that the records below find it when they
        // read the settings.
        file.close();
        // The second round finds the settings unchanged since the first, which is the case where a
        // shortcut could skip setting the conventions again.
        for (int page = 0; page < 2; ++page) {
            // Both conventions are set to the opposite of what the file holds, so the checks after
            // the call pass only if the call itself sets them.
            tabulonCompatibility().CalcQuartile = 1;
            tabulonCompatibility().ShowSampleSD = true;
            KvOptionTabulon3 o;
            o.resetNewToDefaults();
            QCOMPARE(tabulonCompatibility().CalcQuartile, 2);
            QVERIFY(!tabulonCompatibility().ShowSampleSD);
            QCOMPARE(o.StemLeaf_High, QStringLiteral("up"));
            QCOMPARE(o.dataSets[2].PointSize, 14);
            QCOMPARE(o.dataSets[0].graphType, 20); // the start graph type of a missing key
            KvOptionTabulon3 reset;
            reset.resetToDefaults();
            // Comparing the two streams covers everything writeStream writes without naming each
            // field. The streams share the same default version, so equal records give equal
            // bytes.
            QByteArray a, b;
            QDataStream sa(&a, QIODevice::WriteOnly), sb(&b, QIODevice::WriteOnly);
            o.writeStream(sa);
            reset.writeStream(sb);
            QCOMPARE(a, b);
        }
    }

    void dataSetMissingKeysKeepFields()
    {
        {
            KvSettings s;
            s.beginGroup(QStringLiteral("Tbn - DataSet 2"));
            s.setValue(QStringLiteral("PointSize"), 17);
        }
        KvOptionDataSet ds;
        // The type and the pen colour are preset to values that are not the defaults. Only
        // PointSize has a key, so a reader that put defaults in place of missing keys would lose
        // both.
        ds.PointType = 8;
        ds.dsPen.setColor(Qt::red);
        ds.readSettings(QStringLiteral("Tbn - DataSet 2"));
        QCOMPARE(ds.PointSize, 17);
        QCOMPARE(ds.PointType, 8);
        QCOMPARE(ds.dsPen.color(), QColor(Qt::red));
    }

    void assignKeepsTagAndResolutions()
    {
        // assign() copies the contents but leaves the target its version tag and its three
        // resolutions. b therefore keeps "mine" and the 300, 300 and 72 it was built with, while
        // the copy constructor further down takes the resolutions as well.
        KvOptionTabulon3 a, b;
        a.title = QStringLiteral("Heights");
        a.quickStats[4] = true;
        a.dataSets[7].columns[0] = 3;
        a.dataSets[7].setPointBrush(2, QBrush(Qt::red));
        a.categoryLabelsApplied = true;
        a.versionTag = QStringLiteral("Tbn3");
        a.Resolution_Clipboard = 1;
        a.Resolution_OLE = 2;
        a.Resolution_SaveAs = 3;
        b.versionTag = QStringLiteral("mine");
        b.assign(a);
        QCOMPARE(b.title, a.title);
        QVERIFY(b.quickStats[4]);
        QCOMPARE(b.dataSets[7].columns[0], 3);
        QCOMPARE(b.dataSets[7].pointStyles.size(), 1);
        QVERIFY(b.categoryLabelsApplied);
        QCOMPARE(b.versionTag, QStringLiteral("mine"));
        QCOMPARE(b.Resolution_Clipboard, 300);
        QCOMPARE(b.Resolution_OLE, 300);
        QCOMPARE(b.Resolution_SaveAs, 72);
        KvOptionTabulon3 c(a); // a copy is whole
        QCOMPARE(c.Resolution_SaveAs, 3);
        QCOMPARE(c.dataSets[7].columns[0], 3);
    }
    void dataSetQueries()
    {
        KvOptionTabulon3 o;
        QCOMPARE(o.availableDataSetCount(), 24);
        // No series has a column yet, so none is complete, and the first series is returned as the
        // fallback.
        QCOMPARE(o.currentDataSet(), &o.dataSets[0]);
        // Series 1 stays a stem-and-leaf plot while the type of series 0 changes. The count
        // follows series 0: a pie or divided bar graph leaves one usable series, a back-to-back
        // histogram or a stem-and-leaf plot two.
        o.dataSets[0].graphType = TbnGraphType::pieGraph;
        o.dataSets[1].graphType = TbnGraphType::stemLeafPlot;
        QCOMPARE(o.availableDataSetCount(), 1);
        o.dataSets[0].graphType = TbnGraphType::dividedBarGraph;
        QCOMPARE(o.availableDataSetCount(), 1);
        o.dataSets[0].graphType = TbnGraphType::backToBackHistogram;
        QCOMPARE(o.availableDataSetCount(), 2);
        o.dataSets[0].graphType = TbnGraphType::stemLeafPlot;
        QCOMPARE(o.availableDataSetCount(), 2);

        o.dataSets[0].graphType = TbnGraphType::scattergraph;
        // Only columns 0 to 25 can be assigned here. A stored record may carry 26, as the stream
        // tests show, so the two ranges must not be merged.
        QVERIFY(!o.assignColumnToFreeSlot(26));
        QVERIFY(!o.assignColumnToFreeSlot(-1));
        QCOMPARE(o.dataSets[0].columns[0], -1);
        // The first slot is filled by hand, so the next assigned column must go to the second
        // slot, which completes the scattergraph and makes it the current series.
        o.dataSets[0].columns[0] = 0;
        QVERIFY(o.assignColumnToFreeSlot(3));
        QCOMPARE(o.dataSets[0].columns[1], 3);
        QCOMPARE(o.currentDataSet(), &o.dataSets[0]);
        // The third slot of a scattergraph is never used; the next series is.
        QVERIFY(o.assignColumnToFreeSlot(25));
        QCOMPARE(o.dataSets[0].columns[2], -1);
        QCOMPARE(o.dataSets[1].columns[0], 25);
        QVERIFY(o.isColumnUsed(25));
        QVERIFY(o.isColumnUsed(3));
        QVERIFY(!o.isColumnUsed(4));
        // Series 0 and 1 are taken, so these 22 columns fill series 2 to 23, one each. Columns 0
        // and 3 are among them though already in use: a column may serve more than one series.
        // After that nothing is free and the call returns false.
        for (int i = 0; i < 22; ++i)
            QVERIFY(o.assignColumnToFreeSlot(i));
        QVERIFY(!o.assignColumnToFreeSlot(1));
    }
    void currentDataSetIsFirstComplete()
    {
        KvOptionTabulon3 o;
        // A scattergraph with one column is incomplete, and series 1 to 4 have no columns at all.
        // Series 5 keeps its default type, for which one column is enough, so it is the first
        // complete one.
        o.dataSets[0].graphType = TbnGraphType::scattergraph;
        o.dataSets[0].columns[0] = 1;
        o.dataSets[5].columns[0] = 2;
        QCOMPARE(o.currentDataSet(), &o.dataSets[5]);
    }

    // ---- document stream ----

    void incompleteDataSetIsFiveBytes()
    {
        // Without columns the series is written as its version, 3, and a false flag: four bytes
        // and one. The PointSize of 44 is not written and cannot be read back.
        KvOptionDataSet ds;
        ds.PointSize = 44;
        const QByteArray bytes = written([&ds](QDataStream &s) { ds.writeStream(s); });
        QCOMPARE(TbnTest::toHex(bytes), TbnTest::toHex(TbnTest::hexBytes("00000003 00")));
        KvOptionDataSet back;
        // Reading such a record clears the columns, so the old 5 does not linger as a chosen
        // column, but leaves the other fields as they were.
        back.columns[0] = 5;
        back.PointSize = 9;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        back.readStream(in);
        QCOMPARE(back.columns[0], -1);
        QCOMPARE(back.PointSize, 9);
        QVERIFY(in.atEnd());
    }
    // The 29 bytes are the version (4), the flag (1), the graph type (4), three columns (12), then
    // point type and point size (4 each). Numbers are big-endian: column 26 shows as 0000001a and
    // the unused third slot, -1, as ffffffff. Column 26 counts as filled, since the record is
    // written as complete.
    void completeDataSetHead()
    {
        KvOptionDataSet ds;
        ds.graphType = TbnGraphType::scattergraph;
        ds.columns[0] = 2;
        ds.columns[1] = 26;
        const QByteArray bytes = written([&ds](QDataStream &s) { ds.writeStream(s); });
        QCOMPARE(TbnTest::toHex(bytes.left(29)),
                 TbnTest::toHex(TbnTest::hexBytes("00000003 01 00000005 00000002 0000001a ffffffff"
                                                  "00000003 00000005")));
    }
    void optionsBlockHead()
    {
        KvOptionTabulon3 o;
        o.title = QStringLiteral("T");
        o.General_TitleEqn = true;
        const QByteArray bytes = written([&o](QDataStream &s) { o.writeStream(s); });
        QCOMPARE(o.versionTag, QStringLiteral("Tbn3"));
        // QDataStream writes a string as its length in bytes, then two bytes per character. "Tbn3"
        // has length 8 and the 16-character class name length 0x20. The block version 7 follows,
        // then the title, whose one letter takes 2 bytes, and the true of General_TitleEqn.
        QByteArray head = TbnTest::hexBytes("00000008 0054 0062 006e 0033"
                                            "00000020 004b 0076 004f 0070 0074 0069 006f 006e"
                                            "0054 0061 0062 0075 006c 006f 006e 0033"
                                            "00000007 00000002 0054 01");
        QCOMPARE(TbnTest::toHex(bytes.left(head.size())), TbnTest::toHex(head));
        // The block ends with the closing tag.
        const QString closing = QStringLiteral("/KvOptionTabulon3/");
        const QByteArray tail = written([&closing](QDataStream &s) { s << closing; });
        QVERIFY(bytes.endsWith(tail));
    }
    void streamRoundTrip()
    {
        KvOptionTabulon3 a;
        a.resetToDefaults();
        a.title = QStringLiteral("Arm spans");
        a.General_TitleFont = QFont(QStringLiteral("Liberation Serif"), 17);
        a.lineGraphUsesLabels = false;
        a.BarCol_WidthRatio = 0.2;
        a.Histogram_StartGroups = 1.5;
        a.Histogram_AutoStartGroups = false;
        a.StemLeaf_Low = QStringLiteral("low");
        a.StemLeaf_Spaces = true;
        a.CFPlot_ShowArrow = false;
        a.UseLabelBasedAxes = true;
        a.LinkGraph_AddArrow = true;
        a.reservedB = 77;
        a.quickStats[25] = true;
        KvOptionDataSet &ds = a.dataSets[11];
        // All three columns are set so that the series is complete. An incomplete one is written
        // as five bytes, and the transparency, box position and point brushes checked below would
        // be lost.
        ds.graphType = TbnGraphType::triangleGraph;
        ds.columns[0] = 0;
        ds.columns[1] = 1;
        ds.columns[2] = 2;
        ds.Transparency = 33;
        ds.boxPosition = 4.25;
        ds.autoBoxPosition = false;
        ds.setPointBrush(3, QBrush(Qt::red));
        ds.setPointBrush(8, QBrush(Qt::blue));
        a.dataSets[12].columns[0] = 4; // stacked histogram: complete with one column
        const QByteArray bytes = written([&a](QDataStream &s) { a.writeStream(s); });

        KvOptionTabulon3 b;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        b.readStream(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // Being at the end shows that the reader takes exactly the bytes the writer made. A field
        // read with the wrong width could still give plausible values but would miss the end.
        QVERIFY(in.atEnd());
        QCOMPARE(b.versionTag, QStringLiteral("Tbn3"));
        QCOMPARE(b.title, a.title);
        QCOMPARE(b.General_TitleFont, a.General_TitleFont);
        QVERIFY(!b.lineGraphUsesLabels);
        QCOMPARE(b.BarCol_WidthRatio, 0.2);
        QCOMPARE(b.Histogram_StartGroups, 1.5);
        QVERIFY(!b.Histogram_AutoStartGroups);
        QCOMPARE(b.StemLeaf_Low, QStringLiteral("low"));
        QVERIFY(b.StemLeaf_Spaces);
        QVERIFY(!b.CFPlot_ShowArrow);
        QVERIFY(b.UseLabelBasedAxes);
        QVERIFY(b.LinkGraph_AddArrow);
        QCOMPARE(b.reservedB, 77);
        QVERIFY(b.quickStats[25]);
        const KvOptionDataSet &r = b.dataSets[11];
        QCOMPARE(r.graphType, int(TbnGraphType::triangleGraph));
        QCOMPARE(r.columns[2], 2);
        QCOMPARE(r.Transparency, 33);
        QCOMPARE(r.boxPosition, 4.25);
        QVERIFY(!r.autoBoxPosition);
        QCOMPARE(r.pointStyles.size(), 2);
        // The styles are a list in the order they were set, each carrying its own point number.
        // The second entry, at position 1, belongs to point 8.
        QCOMPARE(r.pointStyles.at(1).pointIndex, 8);
        QCOMPARE(r.pointStyles.at(1).brush.color(), QColor(Qt::blue));
        QCOMPARE(b.dataSets[12].columns[0], 4);
        // Writing what was read gives the same bytes.
        const QByteArray again = written([&b](QDataStream &s) { b.writeStream(s); });
        QCOMPARE(again, bytes);
    }
    // A version-2 block holds six data series, the flags and the stem-and-leaf
    // spacing; later fields are not there.
    void versionTwoBlock()
    {
        KvOptionTabulon3 source;
        source.dataSets[2].columns[0] = 7;
        source.dataSets[2].PointSize = 21;
        KvOptionPlane5 plane;
        plane.setDefaults(4, QStringLiteral("Plane"));
        // The block is laid out by hand, since writeStream writes block version 7. The order of
        // the values is the format itself: moving one shifts every field after it. The series
        // inside carry a version of their own, so the present series writer can be used for them.
        const QByteArray bytes = written([&](QDataStream &s) {
            s << QStringLiteral("Tbn3") << QStringLiteral("KvOptionTabulon3") << qint32(2)
              << QStringLiteral("Old title") << false << QFont() << QFont() << true << QFont() << true
              << false << 0.7 /* out of range */ << qint32(1) << qint32(0) << false << qint32(1) << true
              << true << false << qint32(2) << true << false << true << qint32(9) << 3.0 << qint32(1)
              << true << false << true << false << QStringLiteral("H") << QStringLiteral("L") << qint32(8)
              << false << true << qint32(0) << qint32(11859) << qint32(-9141) << plane;
            for (int i = 0; i < 6; ++i)
                source.dataSets[i].writeStream(s);
            for (int i = 0; i < 26; ++i)
                s << (i == 1);
            s << true << QStringLiteral("/KvOptionTabulon3/");
        });
        KvOptionTabulon3 o;
        // Presets what a version-2 block does not hold: a series beyond the sixth and two later
        // flags. They must come through unchanged, which shows that the reader skips them and
        // neither clears them nor takes bytes for them.
        o.dataSets[9].columns[0] = 5;
        o.dataSets[9].PointSize = 31;
        o.CFPlot_ShowArrow = true;
        o.UseLabelBasedAxes = true;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        o.readStream(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(o.title, QStringLiteral("Old title"));
        QVERIFY(o.General_ShowLegend);
        // The block held 0.7, so the upper bound of 0.5 applies to values from a document as it
        // does to stored settings.
        QCOMPARE(o.BarCol_WidthRatio, 0.5);
        QCOMPARE(o.PieGraph_SectorShow, 1);
        QCOMPARE(o.Histogram_NumberGroups, 9);
        QCOMPARE(o.Histogram_Width, 3.0);
        QCOMPARE(o.StemLeaf_NumStems, 8);
        QCOMPARE(o.dataSets[2].columns[0], 7);
        QCOMPARE(o.dataSets[2].PointSize, 21);
        QCOMPARE(o.dataSets[9].columns[0], 5);
        QCOMPARE(o.dataSets[9].PointSize, 31);
        QVERIFY(o.quickStats[1]);
        QVERIFY(!o.quickStats[0]);
        QVERIFY(o.StemLeaf_Spaces);
        QVERIFY(o.CFPlot_ShowArrow);
        QVERIFY(o.UseLabelBasedAxes);
    }
    void wrongTagsStopReading()
    {
        // With an unknown version tag the reader keeps the tag in the record, changes no title and
        // stops right behind it. The 99 can still be read as the next value, so the caller may go
        // on from there.
        const QByteArray other = written([](QDataStream &s) { s << QStringLiteral("Tbn2a") << qint32(99); });
        KvOptionTabulon3 o;
        o.title = QStringLiteral("kept");
        QDataStream in(other);
        in.setVersion(QDataStream::Qt_4_6);
        o.readStream(in);
        QCOMPARE(o.versionTag, QStringLiteral("Tbn2a"));
        QCOMPARE(o.title, QStringLiteral("kept"));
        qint32 next = 0;
        in >> next;
        QCOMPARE(next, 99);

        // Here the version tag fits but the class name does not. Reading stops behind the name,
        // before the block version, which is why 7 is the next value.
        const QByteArray wrongClass = written([](QDataStream &s) {
            s << QStringLiteral("Tbn3") << QStringLiteral("KvOptionPlane5") << qint32(7) << QStringLiteral("x");
        });
        QDataStream in2(wrongClass);
        in2.setVersion(QDataStream::Qt_4_6);
        o.readStream(in2);
        QCOMPARE(o.title, QStringLiteral("kept"));
        in2 >> next;
        QCOMPARE(next, 7);
    }
    void hostileDataSetRecords()
    {
        // Column indexes outside -1..26 name no column.
        KvOptionDataSet ds;
        QByteArray bytes = dataSetRecord(99, -5, 26, 2, 2);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        ds.readStream(in);
        QVERIFY(in.atEnd());
        QCOMPARE(ds.columns[0], -1);
        QCOMPARE(ds.columns[1], -1);
        QCOMPARE(ds.columns[2], 26);
        QCOMPARE(ds.pointStyles.size(), 2);
        QCOMPARE(ds.pointStyles.at(1).alpha, 200);

        // A huge count over a record cut short: reading stops at the end and the
        // record keeps what it had.
        KvOptionDataSet kept;
        kept.PointSize = 12;
        // The count claims 0x7fffffff styles and two are there. The columns 1, 2 and 3 are read
        // before the failure yet the record still shows -1, so values are taken over only once the
        // whole record has been read.
        bytes = dataSetRecord(1, 2, 3, 0x7fffffff, 2);
        QDataStream in2(bytes);
        in2.setVersion(QDataStream::Qt_4_6);
        kept.readStream(in2);
        QCOMPARE(in2.status(), QDataStream::ReadPastEnd);
        QCOMPARE(kept.PointSize, 12);
        QCOMPARE(kept.columns[0], -1);
        QVERIFY(kept.pointStyles.isEmpty());

        // More overrides than points can exist are read past but not kept.
        bytes = dataSetRecord(1, 2, 3, 10003, 10003);
        QDataStream in3(bytes);
        in3.setVersion(QDataStream::Qt_4_6);
        KvOptionDataSet many;
        many.readStream(in3);
        QVERIFY(in3.atEnd());
        QCOMPARE(many.pointStyles.size(), 10000);
        QCOMPARE(many.columns[2], 3);

        // A gradient brush that claims two billion stops reads as cut short.
        bytes = written([](QDataStream &s) {
            KvOptionDataSet d;
            s << qint32(3) << true << qint32(5) << qint32(1) << qint32(2) << qint32(-1) << qint32(3)
              << qint32(5) << d.dsPen << quint8(Qt::LinearGradientPattern) << QColor(Qt::red) << qint32(0)
              << qint32(0) << qint32(0) << qint32(0) << quint32(0x7fffffff) << 0.5;
        });
        QDataStream in4(bytes);
        in4.setVersion(QDataStream::Qt_4_6);
        KvOptionDataSet gradient;
        gradient.PointSize = 14;
        gradient.readStream(in4);
        QVERIFY(in4.status() != QDataStream::Ok);
        QCOMPARE(gradient.PointSize, 14);
        QCOMPARE(gradient.columns[0], -1);
    }
    void truncatedBlockDoesNotCrash()
    {
        KvOptionTabulon3 a;
        a.dataSets[0].columns[0] = 1;
        a.dataSets[0].setPointBrush(2, QBrush(Qt::red));
        const QByteArray bytes = written([&a](QDataStream &s) { a.writeStream(s); });
        // Tries a prefix of the block at every seventh byte, beginning with no bytes at all. A
        // double that cannot be read comes out as 0, below the permitted range, so the ratio must
        // be bounded even when the data ends before it.
        for (int cut = 0; cut < bytes.size(); cut += 7) {
            KvOptionTabulon3 o;
            QDataStream in(bytes.left(cut));
            in.setVersion(QDataStream::Qt_4_6);
            o.readStream(in);
            QVERIFY(o.BarCol_WidthRatio >= 0.01 && o.BarCol_WidthRatio <= 0.5);
        }
    }

    // ---- old documents ----

    void legacyBlock_data()
    {
        // The versions mark where the layout grows: more than 1 adds a closing flag, more than 2
        // adds eighteen series, and more than 3 adds a second closing flag. The test builds its
        // bytes by these same conditions.
        QTest::addColumn<int>("version");
        QTest::newRow("v1") << 1;
        QTest::newRow("v2") << 2;
        QTest::newRow("v4") << 4;
    }
    void legacyBlock()
    {
        QFETCH(int, version);
        TbnLegacyBytes r;
        r.str("Tbn2a").i32(version);
        r.str("Old graph").b8(true).b8(true).b8(false).b8(true).f64(0.25).i32(2).i32(1).b8(true).i32(1)
            .b8(false).b8(true).b8(true).i32(1).b8(true).b8(true).b8(false).i32(7).f64(2.5).i32(3)
            .b8(true).b8(false).b8(true).b8(true).str("hi").str("lo").i32(9).b8(true).b8(false).i32(1)
            .i32(5).i32(6);
        // The arguments are name, weight, height and colour. A height of 470 reads as 10 points
        // and 940 as 20, and a weight of 700 as bold. The fonts come in the order title,
        // ancillary, legend, as the checks below show.
        r.font("Arial", 700, 470, 10, 20, 30).font("Arial", 400, 470, 1, 2, 3).font("Arial", 400, 940, 4, 5, 6);
        r.str("KvOptionPlane4").i16(0); // an old plane record without fields
        // Data series 0: a full record of version 3 with one point style.
        r.i32(3).b8(true).i32(5).i32(1).i32(2).i32(40).i32(6).i32(9)
            .gdiPlusPen(3, 200, 0, 0, 70.55555555555554).i32(54).argb(0, 0, 255, 255).b8(false).i32(2)
            .argb(1, 2, 3, 255).argb(4, 5, 6, 128).b8(false).i32(8).i32(99).b8(true).i32(4).i32(2)
            .b8(false).b8(true).b8(false).i32(6).b8(false).b8(true).f64(3.5).f64(0.5).b8(false).i32(1)
            .gdiPen(0, 9, 9, 9, 47.0).i32(0).i32(0).argb(0, 255, 0, 255).i32(0).i32(120).i32(4);
        // Data series 1: incomplete; 2 to 5: records of version 0.
        r.i32(3).b8(false);
        // A series record of version 0 is its version number and nothing more.
        for (int i = 2; i < 6; ++i)
            r.i32(0);
        // Eighteen further series bring the six to 24. Reading them in a version 1 or 2 block
        // would eat the flags that follow.
        if (version > 2)
            for (int i = 6; i < 24; ++i)
                r.i32(0);
        for (int i = 0; i < 26; ++i)
            r.b8(i == 2);
        if (version > 1)
            r.b8(true);
        if (version > 3)
            r.b8(false);
        // Marker bytes behind the block. They are read back at the end to show that the reader
        // stopped exactly where each version's layout ends.
        r.bytes.append("rest");

        KvOptionTabulon3 o;
        // Series 1 is stored as incomplete, so this column must be cleared while the point size of
        // 23 stays. The arrow flag is preset to true because only a version above 3 stores it.
        o.dataSets[1].columns[0] = 4;
        o.dataSets[1].PointSize = 23;
        o.CFPlot_ShowArrow = true;
        QDataStream in(r.bytes);
        in.setVersion(QDataStream::Qt_4_6);
        QCOMPARE(o.readLegacyStream(in), QStringLiteral("Tbn2a"));
        QCOMPARE(o.title, QStringLiteral("Old graph"));
        QVERIFY(o.General_TitleEqn);
        QVERIFY(o.General_ShowLegend);
        QVERIFY(!o.lineGraphUsesLabels);
        QCOMPARE(o.BarCol_WidthRatio, 0.25);
        QCOMPARE(o.PieGraph_SectorShow, 2);
        QCOMPARE(o.Histogram_NumberGroups, 7);
        QCOMPARE(o.Histogram_Width, 2.5);
        QCOMPARE(o.StemLeaf_High, QStringLiteral("hi"));
        QCOMPARE(o.StemLeaf_NumStems, 9);
        QCOMPARE(o.reservedA, 5);
        QCOMPARE(o.reservedB, 6);
        QVERIFY(o.General_TitleFont.bold());
        QCOMPARE(o.General_TitleFont.pointSizeF(), 10.0);
        QCOMPARE(o.General_TitleFont_Color, QColor(10, 20, 30));
        QCOMPARE(o.General_LegendFont.pointSizeF(), 20.0);
        QCOMPARE(o.General_AncillaryFont_Color, QColor(1, 2, 3));
        const KvOptionDataSet &d0 = o.dataSets[0];
        QCOMPARE(d0.graphType, 5);
        QCOMPARE(d0.columns[0], 1);
        QCOMPARE(d0.columns[1], 2);
        QCOMPARE(d0.columns[2], -1); // 40 names no column
        QCOMPARE(d0.PointType, 6);
        QCOMPARE(d0.PointSize, 9);
        QCOMPARE(d0.dsPen.color(), QColor(200, 0, 0));
        QCOMPARE(d0.dsPen.style(), Qt::DashDotLine);
        QCOMPARE(d0.dsPen.widthPoints(), 1.5); // 2 pixels at 96 dpi
        QCOMPARE(d0.dsBrush.style(), Qt::NoBrush);
        // The record holds two colours side by side. This is the second, and its alpha of 128 must
        // survive.
        QCOMPARE(d0.HighlightBrushColor, QColor(4, 5, 6, 128));
        QCOMPARE(d0.HighlightSize, 8);
        QCOMPARE(d0.Transparency, 99);
        QVERIFY(d0.ignoreData);
        QCOMPARE(d0.RegressionModel, 4);
        QVERIFY(!d0.ShowLine);
        QVERIFY(d0.ShowPoints);
        QCOMPARE(d0.CycleLen, 6);
        QCOMPARE(d0.boxPosition, 3.5);
        QCOMPARE(d0.pointStyles.size(), 1);
        QCOMPARE(d0.pointStyles.at(0).brush.color(), QColor(0, 255, 0));
        QCOMPARE(d0.pointStyles.at(0).alpha, 120);
        QCOMPARE(d0.pointStyles.at(0).pointIndex, 4);
        QCOMPARE(o.dataSets[1].columns[0], -1);
        QCOMPARE(o.dataSets[1].PointSize, 23);
        QVERIFY(o.quickStats[2]);
        QVERIFY(!o.quickStats[3]);
        // Version 1 has no such flag, so the field keeps its initial false; later versions store
        // true. The arrow flag works the other way round: the preset true stays up to version 3
        // and version 4 overwrites it with false.
        QCOMPARE(o.StemLeaf_Spaces, version > 1);
        QCOMPARE(o.CFPlot_ShowArrow, version <= 3);
        QCOMPARE(in.status(), QDataStream::Ok);
        char rest[4];
        QCOMPARE(in.readRawData(rest, 4), 4);
        QCOMPARE(QByteArray(rest, 4), QByteArray("rest"));
    }
    void legacyOtherTag()
    {
        TbnLegacyBytes r;
        // With another tag the reader returns that tag and leaves the record alone, so the caller
        // can tell from the result that no block was read.
        r.str("Tbn1").i32(4);
        KvOptionTabulon3 o;
        o.title = QStringLiteral("kept");
        QDataStream in(r.bytes);
        QCOMPARE(o.readLegacyStream(in), QStringLiteral("Tbn1"));
        QCOMPARE(o.title, QStringLiteral("kept"));
    }
    // Version 2 reads the pen as a GDI pen, solid brushes and four-byte flags;
    // version 1 has no completeness flag and a 16-bit count followed by 16 unused bits.
    void legacyDataSetVersions()
    {
        TbnLegacyBytes v2;
        v2.i32(2).b8(true).i32(10).i32(3).i32(-1).i32(-1).i32(1).i32(5).gdiPen(0x10002, 0, 0, 255, 94.0)
            .i32(0).i32(0).argb(10, 20, 30, 255).i32(0).b8(true).i32(3).argb(0, 0, 0, 255).argb(0, 0, 0, 255)
            .b8(true).i32(7).i32(150).b8(false).i32(0).i32(1).i32(0x0100).i32(1).i32(1).i32(4).i32(1).i32(1)
            .f64(1.0).f64(1.0).b8(true).i32(1).gdiPen(0, 1, 1, 1, 47.0).i32(54).argb(0, 0, 0, 0).i32(255).i32(3);
        KvOptionDataSet a;
        QDataStream in(v2.bytes);
        QVERIFY(a.readLegacy(in));
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(a.graphType, 10);
        QCOMPARE(a.columns[0], 3);
        // The stored style word is 0x10002 and must still read as dotted, so the extra high bit
        // has to be ignored when the style is matched.
        QCOMPARE(a.dsPen.style(), Qt::DotLine);
        QCOMPARE(a.dsPen.color(), QColor(0, 0, 255));
        QCOMPARE(a.dsBrush.color(), QColor(10, 20, 30));
        // The flag was stored as 0x0100, which in little-endian order is the bytes 00 01 00 00.
        // The first byte is zero, so the flag is false although the four-byte number is not.
        QVERIFY(!a.ShowLine); // only the first byte of a four-byte flag counts
        QVERIFY(a.ShowPoints);
        QCOMPARE(a.CycleLen, 4);
        QCOMPARE(a.pointStyles.size(), 1);
        QCOMPARE(a.pointStyles.at(0).brush.style(), Qt::NoBrush);

        // The graph type comes straight after the version here. The two bytes behind the count are
        // filled with 0xffff on purpose: a reader taking 32 bits would see 0xffff0001 styles
        // instead of one.
        TbnLegacyBytes v1;
        v1.i32(1).i32(8).i32(0).i32(-1).i32(-1).i32(2).i32(5).gdiPlusPen(0, 0, 0, 0, 35.27777777777777)
            .i32(0).argb(0, 0, 0, 255).b8(true).i32(3).argb(0, 0, 0, 255).argb(0, 0, 0, 255).b8(true)
            .i32(7).i32(150).b8(false).i32(0).i32(1).b8(true).b8(true).b8(true).i32(4).b8(true).b8(true)
            .f64(1.0).f64(1.0).b8(true).i16(1).i16(0xffff).gdiPen(0, 1, 1, 1, 47.0).i32(0).i32(0)
            .argb(7, 7, 7, 255).i32(0).i32(255).i32(6);
        KvOptionDataSet b;
        QDataStream in1(v1.bytes);
        QVERIFY(b.readLegacy(in1));
        QVERIFY(in1.atEnd());
        QCOMPARE(b.graphType, 8);
        QCOMPARE(b.columns[0], 0);
        QCOMPARE(b.pointStyles.size(), 1);
        QCOMPARE(b.pointStyles.at(0).pointIndex, 6);
        QCOMPARE(b.pointStyles.at(0).brush.color(), QColor(7, 7, 7));

        // A version-0 record succeeds without touching any field, and the 1234 behind it must
        // still be there. It is read back in little-endian order because that is how the old
        // layout stores numbers.
        TbnLegacyBytes v0;
        v0.i32(0).i32(1234);
        KvOptionDataSet c;
        c.PointSize = 3;
        QDataStream in0(v0.bytes);
        QVERIFY(c.readLegacy(in0));
        QCOMPARE(c.PointSize, 3);
        qint32 rest = 0;
        in0.setByteOrder(QDataStream::LittleEndian);
        in0 >> rest;
        QCOMPARE(rest, 1234);
    }
    void legacyHugeStyleCountStopsAtEnd()
    {
        TbnLegacyBytes r;
        r.i32(3).b8(true).i32(1).i32(0).i32(-1).i32(-1).i32(3).i32(5).gdiPlusPen(0, 0, 0, 0, 35.0)
            .i32(0).argb(0, 0, 0, 255).b8(true).i32(3).argb(0, 0, 0, 255).argb(0, 0, 0, 255).b8(true)
            .i32(7).i32(150).b8(false).i32(0).i32(1).b8(true).b8(true).b8(true).i32(4).b8(true).b8(true)
            .f64(1.0).f64(1.0).b8(true).i32(0x7fffffff);
        // The record ends right after the huge count. The old reader still returns true for it and
        // keeps no styles, so a true result does not prove that all the data was there.
        KvOptionDataSet ds;
        QDataStream in(r.bytes);
        QVERIFY(ds.readLegacy(in));
        QVERIFY(ds.pointStyles.isEmpty());
    }
};

// The records hold fonts, which need a GUI application object, and QTEST_MAIN creates one where
// QTEST_GUILESS_MAIN would not. The moc output is included below because the Q_OBJECT class is
// defined in this source file and must be known before that code is compiled.
QTEST_MAIN(TestOptionTabulon3)
#include "tst_optiontabulon3.moc"
