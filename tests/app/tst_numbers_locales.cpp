// Numbers as the program writes them, in every locale: this executable runs once in each
// of C, de_DE, fr_FR, ar_EG and fa_IR (its name ends in _locales). Whatever digits and
// decimal mark the locale shows of its own, every number the program writes reads back
// here as the same number, and a document written in any of these locales (by this
// executable, started in that locale) reads the same numbers here.

#include "kvdatageneratordlg.h"
#include "kventerformuladlg.h"
#include "kvpagerandistributions.h"
#include "kvpen.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnnumbertext.h"
#include "tbnrecordingpainter.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include "../graphs/tbnpointgraphpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3;

// The locales this executable runs in, as LANG names them.
const QStringList everyLocale{ "C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "fa_IR" };

// The environment variable that asks the run to write its document to the file named.
const char writeDocumentVariable[] = "TBN_WRITE_DOCUMENT_TO";

QChar point()
{
    return KvLocaleSeparators().decimalPoint;
}

// A decimal written with this locale's mark: "3.5" becomes "3,5" where the mark is ",".
QString here(const char *decimal)
{
    return QString::fromLatin1(decimal).replace(QLatin1Char('.'), point());
}

// Digits 0-9, a leading "-" and at most this locale's decimal mark: a text that reads back
// as its number in every locale.
bool plainNumberText(const QString &t)
{
    static const QRegularExpression plain(
        QStringLiteral("^-?[0-9]+(%1[0-9]+)?$").arg(QRegularExpression::escape(QString(point()))));
    return plain.match(t).hasMatch();
}

// A text that holds numbers among other words has no digit of another script, no minus
// sign but "-" and no group separator of the locale beyond ASCII (a "," or "." may stand
// between words).
bool plainNumbersIn(const QString &t)
{
    const QChar group = QLocale::system().groupSeparator();
    return std::none_of(t.begin(), t.end(), [group](QChar c) {
        return (c.isDigit() && c.unicode() > '9') || c == QChar(0x2212) || (c == group && c.unicode() >= 0x80);
    });
}

using Window = TbnTest::AnsweredWindow;

TabulonData3 &page(Window &window)
{
    return *window.current()->document();
}

// The Column Formula dialog, the Formula Column box not ticked (the cells get the values
// as text).
void enterFormula(Window &window, int column, const QString &formula)
{
    TbnTest::enterFormula(window, column, formula, false);
}

// The Normal generator, 50 trials into the column.
void generateNormal(Window &window, int column)
{
    window.answers.setExecHandler([](QDialog *d) {
        auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        for (KvPropertiesPage *p : dialog->pages()) {
            if (auto *normal = qobject_cast<KvPageRandNormal *>(p)) {
                dialog->setCurrentPage(normal);
                normal->findChild<QLineEdit *>(QStringLiteral("numberTrials"))->setText(QStringLiteral("50"));
            }
        }
        return int(QDialog::Accepted);
    });
    window.table()->setCurrentCell(0, column);
    window.table()->generatePDF();
    window.answers.setExecHandler({});
}

void typeColumn(Window &window, int column, const QStringList &texts)
{
    for (int r = 0; r < texts.size(); ++r)
        TbnTest::typeInto(window.table(), r, column, texts.at(r));
}

QStringList cellTexts(TabulonColumn3 &c, int rows)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << c.cellForRow(r).text;
    return out;
}

// The y scale set by hand to 0 .. 3.5 with steps of 0.5 and 0.25 in the texts given, over
// a scatter of A against B alone.
void setHandScale(TabulonData3 &d, const QString &max, const QString &minor, const QString &major)
{
    TbnPointPage::clearPage(d);
    TbnPointPage::setSeries(d, 0, TbnGraphType::scattergraph, A, B);
    TbnPointPage::fixAxes(d, 0, 1, 0, 3.5); // no x number reads 4 or more
    KvOptionAxis &y = d.options.plane.yAxis;
    y.Min = QStringLiteral("0");
    y.Max = max;
    y.AutoMajor = y.AutoMinor = false;
    y.Minor = minor;
    y.Major = major;
}

// The page's texts as drawn, a number whose mark the typesetter draws apart from its
// digits put together again.
QStringList drawnTexts(TabulonData3 &d)
{
    TabulonGraphPlane graph;
    TbnRecordingDevice device(QSize(600, 600));
    TbnRegionMap map;
    TbnPointPage::draw(graph, d, device, map);
    const QString mark(point());
    return device.texts().join(' ').replace(' ' + mark + ' ', mark).split(' ');
}

// The y scale's numbers are 0.5 .. 3.5 in this locale's mark, and none beyond.
void checkHandScale(const QStringList &texts)
{
    for (const char *shown : { "0.5", "1", "1.5", "2", "2.5", "3", "3.5" })
        QVERIFY2(texts.contains(here(shown)), qPrintable(here(shown) + " not in " + texts.join(' ')));
    for (const char *beyond : { "4", "4.5", "5" })
        QVERIFY2(!texts.contains(here(beyond)), qPrintable(texts.join(' ')));
}

// Every cell of the rows holds a number, written plainly, its text read as that number;
// the column is numeric and counts them all.
void checkNumericColumn(TabulonColumn3 &c, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const TabulonCell cell = c.cellForRow(r);
        QVERIFY2(cell.value != Tbn_MISSING_VALUE, qPrintable(QString("row %1: %2").arg(r).arg(cell.text)));
        QCOMPARE(parseNumber(cell.text, true), cell.value);
    }
    QVERIFY(c.cellForRow(rows).text.isEmpty());
    c.invalidateStatistics();
    c.computeStatistics();
    QCOMPARE(c.count, rows);
    QCOMPARE(c.type(), TbnColumnData);
}

} // namespace

class TstNumbersLocales : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void init() { TbnTest::clearSettings(); }

    // The program's name and the window's title carry the digit 3 in every locale.
    void programName()
    {
        Window one;
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tabulon 3"));
        const QString file = folder.filePath(QStringLiteral("named.tnd"));
        QVERIFY(one.w.saveFile(file));
        QVERIFY2(one.w.windowTitle().startsWith(QStringLiteral("Tabulon 3 - ")), qPrintable(one.w.windowTitle()));
    }

    // What each writer writes is plain text of the numbers worked out by hand.
    void writtenNumbers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("formula B = A*2") << "formula" << QList<double>{ 2, 4, 6, 8, 10, 12 };
        QTest::newRow("fill from 0.5 and 1") << "fill" << QList<double>{ 0.5, 1, 1.5, 2, 2.5, 3 };
        // n, mean, median, minimum and maximum of 1 .. 6, among the column's statistics
        QTest::newRow("statistics of 1 .. 6") << "statistics" << QList<double>{ 6, 3.5, 1 };
        QTest::newRow("pen width 0.5pt") << "pen" << QList<double>{ 0.5 };
    }
    void writtenNumbers()
    {
        QFETCH(QString, writer);
        QFETCH(QList<double>, expected);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "2", "3", "4", "5", "6" });
        QStringList texts;
        if (writer == QLatin1String("formula")) {
            enterFormula(one, B, QStringLiteral("A*2"));
            texts = cellTexts(d.columns[B], 6);
            checkNumericColumn(d.columns[B], 6);
        } else if (writer == QLatin1String("fill")) {
            typeColumn(one, C, { here("0.5"), "1" });
            one.table()->FillColumn(QTableWidgetSelectionRange(0, C, 5, C), QTableWidgetSelectionRange(0, C, 1, C));
            texts = cellTexts(d.columns[C], 6);
            checkNumericColumn(d.columns[C], 6);
        } else if (writer == QLatin1String("statistics")) {
            const QStringList all = d.columns[A].statisticValues(0);
            for (const QString &t : all)
                QVERIFY2(plainNumbersIn(t), qPrintable(t));
            for (double v : expected) {
                const bool found = std::any_of(all.begin(), all.end(),
                                               [v](const QString &t) { return parseNumber(t, true) == v; });
                QVERIFY2(found, qPrintable(QString::number(v) + " not in " + all.join(' ')));
            }
            return;
        } else if (writer == QLatin1String("pen")) {
            KvPen pen;
            pen.setWidthPoints(0.5);
            QCOMPARE(pen.widthText(), here("0.5") + QStringLiteral("pt"));
            KvPen read;
            read.setWidthText(pen.widthText());
            QCOMPARE(read.widthPoints(), 0.5);
            return;
        }
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY2(plainNumberText(texts.at(i)), qPrintable(texts.at(i)));
            QCOMPARE(parseNumber(texts.at(i), true), expected.at(i));
        }
    }

    // The Normal generator's 50 values are numbers written plainly: the column stays numeric.
    void generatedNumbers()
    {
        Window one;
        generateNormal(one, C);
        TabulonColumn3 &c = page(one).columns[C];
        for (const QString &t : cellTexts(c, 50))
            QVERIFY2(plainNumberText(t), qPrintable(t));
        checkNumericColumn(c, 50);
    }

    // A scale set by hand reads alike with either decimal mark, or in the Arabic digits and
    // mark, whatever this locale's own mark: its numbers run 0.5 .. 3.5.
    void handScaleInEitherMark_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<QString>("major");
        QTest::newRow("point") << "3.5" << "0.25" << "0.5";
        QTest::newRow("comma") << "3,5" << "0,25" << "0,5";
        QTest::newRow("Arabic digits") << QString::fromUtf8("٣٫٥") << QString::fromUtf8("٠٫٢٥")
                                       << QString::fromUtf8("٠٫٥");
    }
    void handScaleInEitherMark()
    {
        QFETCH(QString, max);
        QFETCH(QString, minor);
        QFETCH(QString, major);
        Window one;
        TabulonData3 &d = page(one);
        TbnPointPage::setValues(d, A, { 1, 2, 3 });
        TbnPointPage::setValues(d, B, { 1, 2, 3 });
        setHandScale(d, max, minor, major);
        checkHandScale(drawnTexts(d));
    }

    // A document written in each locale opens here with its numbers: the formula's and the
    // generator-like inc's cells numeric, the hand scale 0.5 .. 3.5 in this locale's mark,
    // the series pen 0.5 points.
    void documentFromEachLocale_data()
    {
        QTest::addColumn<QString>("writer");
        for (const QString &locale : everyLocale)
            QTest::newRow(qPrintable(locale)) << locale;
    }
    void documentFromEachLocale()
    {
        QFETCH(QString, writer);
        const QString file = folder.filePath(QStringLiteral("from-%1.tnd").arg(writer));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), writer);
        env.insert(QStringLiteral("LANG"), writer);
        env.insert(QLatin1String(writeDocumentVariable), file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("writeDocumentHere") });
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(QFileInfo::exists(file), qPrintable(output));

        Window one;
        one.w.openFile(file);
        QCoreApplication::processEvents();
        TabulonData3 &d = page(one);
        const QList<double> doubled{ 2, 4, 6, 8, 10, 12 };
        const QList<double> steps{ 0.5, 0.75, 1, 1.25, 1.5, 1.75 };
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(d.columns[B].cellForRow(r).value, doubled.at(r));
            QCOMPARE(d.columns[D].cellForRow(r).value, steps.at(r));
        }
        checkNumericColumn(d.columns[B], 6);
        checkNumericColumn(d.columns[C], 50);
        checkNumericColumn(d.columns[D], 6);
        QCOMPARE(d.options.dataSets[0].dsPen.widthPoints(), 0.5);
        KvPen read;
        read.setWidthText(d.options.dataSets[0].dsPen.widthText());
        QCOMPARE(read.widthPoints(), 0.5);
        checkHandScale(drawnTexts(d));
    }
};

// What the run started by documentFromEachLocale does in the writer's locale, and nothing
// else: kept out of the tests above, which would otherwise run it (or pass it by) too.
class DocumentWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { TbnTest::clearSettings(); }

    // Run by documentFromEachLocale in the writer's locale: a page written as a teacher
    // there does (A typed, B = A*2 and D = inc(0.5, 0.25, 6) by the Column Formula dialog,
    // 50 normal values in C, a hand scale in the locale's mark, a 0.5 point pen), saved.
    void writeDocumentHere()
    {
        const QString file = qEnvironmentVariable(writeDocumentVariable);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "2", "3", "4", "5", "6" });
        enterFormula(one, B, QStringLiteral("A*2"));
        generateNormal(one, C);
        const QString list(KvLocaleSeparators().listSeparator);
        enterFormula(one, D, QStringLiteral("inc(") + here("0.5") + list + here("0.25") + list + QStringLiteral("6)"));
        setHandScale(d, here("3.5"), here("0.25"), here("0.5"));
        d.options.dataSets[0].dsPen.setWidthPoints(0.5);
        checkNumericColumn(d.columns[D], 6);
        QVERIFY(one.w.saveFile(file));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(writeDocumentVariable)) {
        DocumentWriter writer;
        return QTest::qExec(&writer, argc, argv);
    }
    TstNumbersLocales test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_numbers_locales.moc"
