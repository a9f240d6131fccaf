// Every kind of value the program writes to its settings reads back the same in its next
// run: the custom colours of the colour dialog, the window layout, the recent files, the
// update check's keys and the default records, written through the program's writers and
// read by a fresh process of this test (started with TBN_SETTINGS_READBACK set), which
// prints what it reads.
#include <QApplication>
#include <QColorDialog>
#include <QDataStream>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "kvcolorbutton.h"
#include "kvgraphiccollection.h"
#include "kvoptiontabulon3.h"
#include "kvsettings.h"
#include "kvsettingsvalues.h"
#include "tbndialogresponder.h"
#include "tbntestsupport.h"

namespace {

// What a run reads: every key of the program's settings with its value, and the bytes of
// a new page's options.
QByteArray readBack()
{
    QVariantMap keys;
    const KvSettings settings;
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    KvOptionTabulon3 options;
    options.resetToDefaults();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << keys << TbnTest::optionBytes(options);
    return bytes;
}

QList<QColor> sixteenColours()
{
    QList<QColor> colours;
    for (int i = 0; i < 16; ++i)
        colours << QColor(i * 16, 255 - i * 7, (i * 37) % 256);
    return colours;
}

} // namespace

class TestSettingsRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyReadsBackInTheNextRun()
    {
        TbnTest::clearSettings();
        // The custom colours, chosen in the colour dialog.
        const QList<QColor> chosen = sixteenColours();
        {
            KvColorButton button;
            TbnTest::DialogResponder answers;
            answers.setExecHandler([&](QDialog *) {
                for (int i = 0; i < 16; ++i)
                    QColorDialog::setCustomColor(i, chosen[i]);
                return int(QDialog::Accepted);
            });
            button.changeColor();
        }
        // The window layout and the recent files, of the types the main window writes.
        QMainWindow window;
        window.resize(640, 480);
        const QByteArray geometry = window.saveGeometry();
        QByteArray everyByte;
        for (int i = 0; i < 256; ++i)
            everyByte.append(char(i));
        const QStringList recent{ "/tmp/a, b.tbn", "/tmp/\"q\" ;c.tbn", "@Variant(x).tbn", "@@x", " s ",
                                  "/tmp/caf\u00e9\\x.tbn" };
        {
            KvSettings settings;
            settings.setValue(QStringLiteral("mainWindowGeometry"), geometry);
            settings.setValue(QStringLiteral("mainWindowState"), everyByte);
            settings.setValue(QStringLiteral("recentFileList"), recent);
            settings.setValue(QStringLiteral("lastDirectory"), QStringLiteral("/tmp/mail@Variant(x)"));
            settings.beginGroup(QStringLiteral("Updates"));
            settings.setValue(QStringLiteral("CheckForUpdates"), false);
            settings.setValue(QStringLiteral("LastCheck"), QStringLiteral("2024-02-29"));
        }
        // The default records and the page collection's keys.
        KvOptionTabulon3 options;
        options.resetToDefaults();
        options.plane.xAxis.AxisPen.setDashPattern({ 4, 2, 1, 2 });
        options.plane.BackgroundColor = QColor(10, 20, 30, 40);
        options.General_TitleFont.setItalic(true);
        options.BarCol_WidthRatio = 0.25;
        options.writeSettings(QStringLiteral("Tbn"));
        KvGraphicCollection collection;
        collection.saveSettings();

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TBN_SETTINGS_READBACK"), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        QByteArray bytes = QByteArray::fromHex(run.readAllStandardOutput());
        QDataStream in(&bytes, QIODevice::ReadOnly);
        QVariantMap read;
        QByteArray readOptions;
        in >> read >> readOptions;
        QCOMPARE(in.status(), QDataStream::Ok);

        // Every key as Qt's own INI format reads the file.
        QSettings qt(KvSettings().fileName(), QSettings::IniFormat);
        QCOMPARE(read.keys(), qt.allKeys());
        for (const QString &key : qt.allKeys())
            QCOMPARE(read.value(key), qt.value(key));
        // And as written, worked out here.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(read.value(QStringLiteral("CustomColors/%1/color").arg(i + 1)), QVariant(chosen[i]));
        QCOMPARE(read.value(QStringLiteral("mainWindowGeometry")).toByteArray(), geometry);
        QCOMPARE(read.value(QStringLiteral("mainWindowState")).toByteArray(), everyByte);
        QCOMPARE(read.value(QStringLiteral("recentFileList")).toStringList(), recent);
        QCOMPARE(read.value(QStringLiteral("lastDirectory")).toString(), QStringLiteral("/tmp/mail@Variant(x)"));
        QCOMPARE(read.value(QStringLiteral("Updates/CheckForUpdates")).toBool(), false);
        QCOMPARE(read.value(QStringLiteral("Updates/LastCheck")).toString(), QStringLiteral("2024-02-29"));
        // The new page's options of that run are those a fresh reading of the file gives
        // here, and hold the values written.
        KvOptionTabulon3 again;
        again.resetToDefaults(KvSettingsReader::fromText(TbnTest::fileBytes(KvSettings().fileName())));
        QCOMPARE(readOptions, TbnTest::optionBytes(again));
        QCOMPARE(KvSettingsValue::penText(again.plane.xAxis.AxisPen), KvSettingsValue::penText(options.plane.xAxis.AxisPen));
        QCOMPARE(again.plane.BackgroundColor, QColor(10, 20, 30, 40));
        QVERIFY(again.General_TitleFont.italic());
        QCOMPARE(again.BarCol_WidthRatio, 0.25);
        TbnTest::clearSettings();
    }

    // Custom colours as an earlier version stored them (Qt's own INI writer) are offered
    // by the colour dialog; an entry that holds no colour offers white.
    void storedColoursOffered()
    {
        TbnTest::clearSettings();
        const QList<QColor> stored = sixteenColours();
        {
            QSettings old(KvSettings().fileName(), QSettings::IniFormat);
            old.beginWriteArray(QStringLiteral("CustomColors"), 16);
            for (int i = 0; i < 16; ++i) {
                old.setArrayIndex(i);
                if (i == 5)
                    old.setValue(QStringLiteral("color"), QStringLiteral("@Variant(x)"));
                else
                    old.setValue(QStringLiteral("color"), stored[i]);
            }
            old.endArray();
        }
        QList<QColor> offered;
        KvColorButton button;
        TbnTest::DialogResponder answers;
        answers.setExecHandler([&](QDialog *) {
            for (int i = 0; i < 16; ++i)
                offered << QColorDialog::customColor(i);
            return int(QDialog::Rejected);
        });
        button.changeColor();
        QList<QColor> expected = stored;
        expected[5] = Qt::white;
        QCOMPARE(offered, expected);
        TbnTest::clearSettings();
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TBN_SETTINGS_READBACK")) {
        QFile out;
        return out.open(stdout, QIODevice::WriteOnly) && out.write(readBack().toHex()) > 0 ? 0 : 1;
    }
    TestSettingsRoundTrip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsroundtrip.moc"
