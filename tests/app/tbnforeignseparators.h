#ifndef TBNFOREIGNSEPARATORS_H
#define TBNFOREIGNSEPARATORS_H

// A document written on a machine of other separators, read here: a formula column
// inc(start, step, 6) and a scatter whose y scale was set by hand to 0 .. 4.5 with a major
// step of 0.5 and a minor one of 0.25, its texts as the writer keeps them.

#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnformulatokens.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include "../graphs/tbnpointgraphpage.h"

#include <QtTest>

namespace TbnForeign {

// The page's texts in one machine's separators.
struct Texts
{
    QChar point;
    QChar list;
    QString formula; // the formula column E
    QString max, major, minor; // of the y axis
    QStringList computed; // E's cells as that machine computed them
};

// A decimal point "." and the list separator ",".
inline Texts pointMachine()
{
    return { QLatin1Char('.'), QLatin1Char(','), QStringLiteral("inc(0.5,0.25,6)"), QStringLiteral("4.5"),
             QStringLiteral("0.5"), QStringLiteral("0.25"), { "0.5", "0.75", "1", "1.25", "1.5", "1.75" } };
}
// A decimal comma and the list separator ";".
inline Texts commaMachine()
{
    return { QLatin1Char(','), QLatin1Char(';'), QStringLiteral("inc(0,5;0,25;6)"), QStringLiteral("4,5"),
             QStringLiteral("0,5"), QStringLiteral("0,25"), { "0,5", "0,75", "1", "1,25", "1,5", "1,75" } };
}

// Writes the document as the writer's machine would: its texts, and its separators in the
// file's mark (none when marked is false, as in every file of an earlier release).
inline void writeDocument(const QString &file, const Texts &writer, bool marked)
{
    {
        TbnTest::DialogResponder quiet;
        TbnTest::StartedWindow source;
        TabulonData3 &d = *source.w.document()->pageAt(0)->document();
        TbnPointPage::clearPage(d);
        TbnPointPage::setValues(d, 0, { 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 3.75, 4 });
        TbnPointPage::setValues(d, 1, { 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5 });
        TbnPointPage::setSeries(d, 0, TbnGraphType::scattergraph, 0, 1);
        TbnPointPage::fixAxes(d, 0, 4, 0, 4.5);
        KvOptionAxis &y = d.options.plane.yAxis;
        y.Min = QStringLiteral("0");
        y.Max = writer.max;
        y.AutoMajor = y.AutoMinor = false;
        y.Major = writer.major;
        y.Minor = writer.minor;
        TabulonColumn3 &e = d.columns[4];
        e.formula = writer.formula;
        e.setUserType(TbnColumnFormula);
        for (int r = 0; r < writer.computed.size(); ++r)
            e.setText(r, writer.computed.at(r));
        QVERIFY(source.w.saveFile(file));
    }
    const TbnFormulaSeparators &here = tbnFormulaSeparators();
    QByteArray bytes = TbnTest::fileBytes(file);
    const QByteArray mark = TbnTest::streamed(QString(here.decimalPoint) + here.listSeparator);
    QCOMPARE(bytes.count(mark), 1);
    if (marked)
        bytes.replace(bytes.lastIndexOf(mark), mark.size(), TbnTest::streamed(QString(writer.point) + writer.list));
    else
        bytes.truncate(bytes.lastIndexOf(TbnTest::streamed(QStringLiteral("TabulonNumberForm"))));
    TbnTest::writeBytes(file, bytes);
}

// Opens the file through the main window and checks that it reads as the reader's own:
// the texts in its separators, E computed alike at the first edit, the y scale's numbers
// 0.5 .. 4.5 and none beyond; the file on disk unchanged by opening. Without the mark the
// texts stay as stored.
inline void readDocument(const QString &file, const Texts &writer, const Texts &reader, bool marked)
{
    TbnTest::AnsweredWindow one;
    one.w.show();
    const QByteArray before = TbnTest::fileBytes(file);
    one.w.openFile(file);
    QCoreApplication::processEvents();
    QVERIFY(TbnTest::fileBytes(file) == before);
    TabulonData3 &d = *one.w.document()->pageAt(0)->document();
    const Texts &expected = marked ? reader : writer;
    QCOMPARE(d.columns[4].formula, expected.formula);
    QCOMPARE(d.options.plane.yAxis.Max, expected.max);
    QCOMPARE(d.options.plane.yAxis.Major, expected.major);
    QCOMPARE(d.options.plane.yAxis.Minor, expected.minor);
    if (!marked)
        return;
    // Any edit on the page computes the formula columns again.
    TbnTest::typeInto(one.table(), 0, 2, QStringLiteral("7"));
    QCOMPARE(d.columns[2].cellForRow(0).value, 7.0);
    const QList<double> values{ 0.5, 0.75, 1, 1.25, 1.5, 1.75 };
    for (int r = 0; r < values.size(); ++r)
        QCOMPARE(d.columns[4].cellForRow(r).value, values.at(r));
    QVERIFY(d.columns[4].cellForRow(6).text.isEmpty());

    TabulonGraphPlane graph;
    TbnRecordingDevice device(QSize(600, 600));
    TbnRegionMap map;
    TbnPointPage::draw(graph, d, device, map);
    const QStringList texts = device.texts();
    for (const char *shown : { "0.5", "1.5", "2.5", "3.5", "4.5" })
        QVERIFY2(texts.contains(QString::fromLatin1(shown).replace(QLatin1Char('.'), reader.point)),
                 qPrintable(texts.join(' ')));
    for (const char *beyond : { "5", "5.5", "6" })
        QVERIFY2(!texts.contains(QString::fromLatin1(beyond).replace(QLatin1Char('.'), reader.point)),
                 qPrintable(texts.join(' ')));
}

} // namespace TbnForeign

#endif
