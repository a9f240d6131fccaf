// Any bytes as the program's settings file. Every input is read in memory into the page
// options a new page takes (with their plane, axes, grid and data series), as every start
// of the program and every new page reads them. Nothing may crash, hang (run with
// -timeout=10) or leave a pen, colour or font unbounded. On every n-th input (see
// TbnFuzz::slowChecksNow) the bytes are written as the settings file and read through
// every reader the program runs at start-up (the settings object, the page options, the
// page collection's keys, the main window's keys and the scale of old fonts); the values
// the readers keep are compared with those read in memory and with Qt's view of the
// settings key by key; on every fourth of those a page is drawn with the options read, and
// on some the options are written back and read again. The settings reader itself is
// fuzzed, faster, by fuzz_settingstext.
//
// With TBN_FUZZ_SEEDS=<folder> the target first writes seed files (the settings the
// program writes, and the same with values as older versions stored them) into that
// folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "kvgraphiccollection.h"
#include "kvlegacystream.h"
#include "kvoptiontabulon3.h"
#include "kvsettings.h"
#include "kvstreamcheck.h"
#include "tbnfuzzsupport.h"

namespace {

QString settingsPath;
KvGraphicCollection *collection = nullptr;
QWidget *window = nullptr;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkPen(const KvPen &pen)
{
    check(pen.widthPoints() >= 0 && pen.widthPoints() <= TbnMaxPenPoints);
    check(pen.widthF() == pen.widthPoints() / 72 * 96);
    QPen again = pen;
    boundPen(again, pen.widthPoints());
    check(again == static_cast<const QPen &>(pen));
    check(pen.color().isValid());
}

void checkFont(const QFont &f)
{
    check(f.pixelSize() > 0 || (f.pixelSize() == -1 && f.pointSizeF() > 0));
}

void checkOptions(const KvOptionTabulon3 &o)
{
    const KvOptionPlane5 &p = o.plane;
    for (const KvOptionAxis *a : {&p.xAxis, &p.yAxis, &p.sAxis}) {
        checkPen(a->AxisPen);
        checkPen(a->MajorTickPen);
        checkPen(a->MinorTickPen);
        checkFont(a->ScaleFont);
        checkFont(a->NotateEndFont);
        checkFont(a->NotateMidFont);
        check(a->AxisType >= 0 && a->AxisType <= 6);
    }
    for (const KvPen *pen : {&p.grid.xGridMajorPen, &p.grid.xGridMinorPen, &p.grid.yGridMajorPen,
                             &p.grid.yGridMinorPen, &p.grid.zGridMajorPen, &p.grid.zGridMinorPen,
                             &p.ShowOriginPen, &p.TriGraph_GridPen})
        checkPen(*pen);
    for (const KvOptionDataSet &ds : o.dataSets) {
        checkPen(ds.dsPen);
        check(ds.dsBrush.color().isValid());
        check(ds.HighlightLineColor.isValid() && ds.HighlightBrushColor.isValid());
    }
    for (const QColor &c : {p.BackgroundColor, p.grid.MinorDotColor, p.grid.MajorDotColor, o.General_TitleFont_Color,
                            o.General_AncillaryFont_Color, o.General_LegendFont_Color, o.StemLeaf_FontColor})
        check(c.isValid());
    for (const QFont &f : {o.General_TitleFont, o.General_AncillaryFont, o.General_LegendFont, o.StemLeaf_Font})
        checkFont(f);
    check(p.KeyZoomRatio >= 1.01 && p.KeyZoomRatio <= 10);
    check(o.BarCol_WidthRatio >= 0.01 && o.BarCol_WidthRatio <= 0.5);
    check(o.General_StartGraphType >= 0 && o.General_StartGraphType <= 26);
}

// Written with the system's calls, which cost less than a QFile for every input.
void writeFile(const QByteArray &bytes)
{
    static qint64 second = 0;
    static const QByteArray path = QFile::encodeName(settingsPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            std::abort();
        done += n;
    }
    // A time of its own: the settings object reads the file again only when it changed.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(1600000000 + ++second);
    times[1].tv_nsec = 0;
    if (::futimens(fd, times) != 0 || ::close(fd) != 0)
        std::abort();
}

QByteArray readFile()
{
    QFile file(settingsPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

KvOptionTabulon3 readOptions()
{
    KvOptionTabulon3 o;
    o.resetToDefaults();
    return o;
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    writeFile(QByteArray());
    KvOptionTabulon3 o = readOptions();
    o.plane.xAxis.AxisPen.setDashPattern({4, 2, 1, 2});
    o.plane.BackgroundColor = QColor(10, 20, 30, 40);
    o.writeSettings(QStringLiteral("Tbn"));
    collection->saveSettings();
    const QByteArray written = readFile();
    QFile seed(folder + QStringLiteral("/written.ini"));
    if (seed.open(QIODevice::WriteOnly))
        seed.write(written);
    // The same keys as Qt's own INI writer stores pens, colours and fonts.
    writeFile(QByteArray());
    {
        QSettings old(settingsPath, QSettings::IniFormat);
        old.setValue(QStringLiteral("Tbn-x/AxisPen"), QVariant::fromValue(static_cast<QPen>(o.plane.xAxis.AxisPen)));
        old.setValue(QStringLiteral("Tbn/BackgroundColor"), o.plane.BackgroundColor);
        old.setValue(QStringLiteral("Tbn/General_TitleFont"), o.General_TitleFont);
        old.setValue(QStringLiteral("Tbn%20-%20DataSet%200/dsBrush"), QBrush(Qt::red));
    }
    QFile older(folder + QStringLiteral("/older.ini"));
    if (older.open(QIODevice::WriteOnly))
        older.write(readFile());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt turns the times of the settings files into local times to tell whether they
    // changed; with the zone named, the C library does not read the zone file again for
    // each of them.
    qputenv("TZ", "UTC");
    // The settings file in memory, read again for every input.
    const QString folder = TbnFuzz::memoryFolder();
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toLocal8Bit());
    qputenv("TMPDIR", folder.toLocal8Bit());
    new QApplication(*argc, *argv);
    settingsPath = KvSettings().fileName();
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    collection = new KvGraphicCollection;
    window = new QWidget;
    const QByteArray seeds = qgetenv("TBN_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const bool slow = TbnFuzz::slowChecksNow();

    // The page options, read in memory.
    const KvSettingsReader inMemory = KvSettingsReader::fromText(bytes);
    {
        KvOptionTabulon3 options;
        options.resetToDefaults(inMemory);
        checkOptions(options);
    }
    if (!slow)
        return 0;

    // The program's readers, over the same text as the settings file. One settings object
    // lives through them all: Qt then reads the file once for every object the readers
    // make, where it would otherwise read (and map key by key) a file of many keys again
    // for each of them.
    writeFile(bytes);
    const TbnFileStamp written = tbnFileStamp(settingsPath);
    KvSettings s;
    const KvOptionTabulon3 options = readOptions();
    checkOptions(options);
    // The values kept from the readings of the files are those read in memory (none of a
    // file larger than is read), and Qt's view of them, key by key.
    const KvSettingsReader::Groups kept = KvSettingsReader::current().keptValues();
    check(kept == (bytes.size() <= TbnSettingsFileLimit ? inMemory.keptValues() : KvSettingsReader::Groups()));
    check(kept == KvSettingsReader::currentFromQt().keptValues());
    check(tbnFileStamp(settingsPath) == written); // reading leaves the file as it was: not written again

    collection->loadSettings();
    window->restoreGeometry(s.value(QStringLiteral("mainWindowGeometry")).toByteArray());
    window->setWindowState(Qt::WindowStates(s.value(QStringLiteral("mainWindowState2"), 0).toInt())
                           & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    s.value(QStringLiteral("lastDirectory")).toString();
    {
        // An old font record, scaled by the settings.
        QByteArray record(4 + 4 + 4 + 32 + 4 + 4, '\0');
        record[record.size() - 4] = char(200);
        QDataStream in(record);
        QFont font;
        QColor colour;
        readLegacyFont(in, font, colour);
        checkFont(font);
    }

    // Drawing costs several readings: on every fourth of these inputs (the first included).
    static int slowInputs = 0;
    if (slowInputs++ % 4 == 0)
        TbnFuzz::drawWithOptions(options);
    // Writing goes through Qt's writer for each option record: slower still.
    if (size % 8 == 0) {
        options.writeSettings(QStringLiteral("Tbn"));
        const KvOptionTabulon3 again = readOptions();
        checkOptions(again);
    }
    return 0;
}
