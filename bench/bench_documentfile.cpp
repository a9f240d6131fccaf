// Time to save and to load a document of three full pages (26 columns of 10000 rows
// each), beside numpy's CSV reader on the same numbers. Targets: save under 80 ms, and
// on two processors a load no slower than numpy.loadtxt (min against min, same run).
//
// Run it pinned to two processors, from an optimised build:
//     taskset -c 0,1 build-release/bench/bench_documentfile [runs]
// numpy comes from bench/numpy_csv_reference.py, which this starts once and asks for one
// timed read after each load, so that both are measured side by side under the same
// load of the machine and on the same processors. The first of $TBN_NUMPY_PYTHON,
// python3 and /usr/bin/python3 that has numpy runs it (Debian: apt-get install
// python3-numpy); without numpy the loads are still timed and the comparison is left
// out. A second argument "load" times loading alone after one save, without numpy (for
// a profiler).

#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnprocessors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <random>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// numpy's reader served by the reference script: one timed read of the CSV per request.
class NumpyReference
{
public:
    // Starts the script and waits until it has written the CSV. Empty why() on success.
    NumpyReference(const QString &csv)
    {
        const QString script = QStringLiteral(TBN_BENCH_DIR "/numpy_csv_reference.py");
        if (!QFileInfo::exists(script)) {
            m_why = QStringLiteral("no script at ") + script;
            return;
        }
        QStringList pythons;
        if (!qEnvironmentVariableIsEmpty("TBN_NUMPY_PYTHON"))
            pythons << qEnvironmentVariable("TBN_NUMPY_PYTHON");
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            pythons << onPath;
        pythons << QStringLiteral("/usr/bin/python3");
        pythons.removeDuplicates();
        m_why = QStringLiteral("no python3 with numpy");
        for (const QString &python : pythons) {
            // The script keeps the processors this benchmark was given.
            m_process.start(python, {script, QStringLiteral("--serve"), QStringLiteral("--no-pin"),
                                     QStringLiteral("--csv"), csv});
            if (!m_process.waitForStarted(10000))
                continue;
            const QString first = readLine(180000);
            if (first.startsWith(QLatin1String("ready"))) {
                m_banner = first.mid(6);
                m_why.clear();
                return;
            }
            m_process.closeWriteChannel();
            m_process.waitForFinished(10000);
        }
    }
    ~NumpyReference()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
        }
    }
    QString why() const { return m_why; }
    QString banner() const { return m_banner; }

    // Milliseconds of one numpy.loadtxt of the whole CSV; negative when it failed.
    double timeOneRead()
    {
        if (!m_why.isEmpty())
            return -1;
        m_process.write("read\n");
        bool ok = false;
        const double ms = readLine(60000).toDouble(&ok);
        if (!ok) {
            m_why = QStringLiteral("the script stopped answering");
            return -1;
        }
        return ms;
    }

private:
    QString readLine(int waitMs)
    {
        QElapsedTimer t;
        t.start();
        while (!m_process.canReadLine() && t.elapsed() < waitMs)
            if (!m_process.waitForReadyRead(int(waitMs - t.elapsed())))
                break;
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_why;
    QString m_banner;
};

// Whether the CSV holds the document's numbers, text for text, page after page.
bool csvMatchesDocument(const QString &csv, Tabulon3 &window)
{
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (int p = 0; p < 3; ++p) {
        const TabulonData3 *d = window.document()->pageAt(p)->document();
        for (int row = 0; row < 10000; ++row) {
            const QList<QByteArray> fields = file.readLine().trimmed().split(',');
            if (fields.size() != 26)
                return false;
            for (int c = 0; c < 26; ++c)
                if (d->columns[c].cells().at(row).text != QLatin1String(fields.at(c)))
                    return false;
        }
    }
    return file.atEnd();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    // Keep the user's settings out of it.
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    QApplication app(argc, argv);
    QTextStream out(stdout);

    Tabulon3 window;
    window.setArguments({});
    window.initialize();
    std::mt19937 gen(2024);
    std::normal_distribution<double> normal(50, 12);
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            window.newGraphic();
        TabulonData3 *d = window.document()->pageAt(p)->document();
        for (int c = 0; c < 26; ++c)
            for (int row = 0; row < 10000; ++row)
                d->columns[c].setText(row, QString::number(std::round(normal(gen) * 1000) / 1000, 'f', 3));
    }

    const QString file = folder.filePath("bench.tnd");
    // Optional arguments: the number of runs (5 by default) and "load" to time loading
    // alone after one save (for a profiler).
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const bool loadOnly = argc > 2 && QByteArray(argv[2]) == "load";

    std::unique_ptr<NumpyReference> numpy;
    QString numpyNote;
    if (!loadOnly) {
        const QString csv = folder.filePath("bench.csv");
        numpy.reset(new NumpyReference(csv));
        if (!numpy->why().isEmpty())
            numpyNote = numpy->why();
        else if (!csvMatchesDocument(csv, window))
            numpyNote = QStringLiteral("its CSV does not hold the document's numbers");
        if (!numpyNote.isEmpty())
            numpy.reset();
    }

    // Processor time of the whole process beside the wall time: on a busy machine the
    // work done stays comparable when the waiting does not.
    const auto processorMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    std::vector<double> saves, loads, loadWork, numpyReads;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        if (!loadOnly || i == 0) {
            t.start();
            if (!window.saveFile(file)) {
                out << "save failed\n";
                return 1;
            }
            saves.push_back(t.nsecsElapsed() / 1e6);
        }

        {
            Tabulon3 reader;
            reader.setArguments({});
            reader.initialize();
            t.restart();
            const double work = processorMs();
            QByteArray geometry;
            if (!reader.loadFile(file, reader.document(), &geometry) || reader.document()->count() != 3) {
                out << "load failed\n";
                return 1;
            }
            loads.push_back(t.nsecsElapsed() / 1e6);
            loadWork.push_back(processorMs() - work);
        }
        if (numpy) {
            const double ms = numpy->timeOneRead();
            if (ms < 0) {
                numpyNote = numpy->why();
                numpy.reset();
                numpyReads.clear();
            } else {
                numpyReads.push_back(ms);
            }
        }
    }
    const auto minimum = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "document of 3 pages x 26 columns x 10000 rows, " << QFileInfo(file).size() / 1024
        << " KiB, on " << tbnUsableProcessors() << " processors\n";
    out << "save: " << minimum(saves) << " / " << median(saves) << " ms (min / median of "
        << saves.size() << ", target < 80 ms)\n";
    out << "load: " << minimum(loads) << " / " << median(loads) << " ms (min / median of " << runs
        << ")\n";
    out << "load, processor time of all threads: " << minimum(loadWork) << " / " << median(loadWork)
        << " ms\n";
    if (!numpyReads.empty()) {
        out << "numpy.loadtxt of the same numbers as CSV, between the loads: " << minimum(numpyReads)
            << " / " << median(numpyReads) << " ms (" << numpy->banner() << ")\n";
        out << "target, load min <= numpy min: " << minimum(loads)
            << (minimum(loads) <= minimum(numpyReads) ? " <= " : " > ") << minimum(numpyReads)
            << " ms, " << (minimum(loads) <= minimum(numpyReads) ? "met" : "NOT met") << "\n";
    } else if (!loadOnly) {
        out << "numpy reference left out: " << numpyNote << "\n";
    }
    return 0;
}
