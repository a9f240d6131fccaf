#include <QtTest>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulonundorecords.h"
#include "tbntestsupport.h"

// Edits of a page as the data table and the graph toolbar record them: cells, kinds,
// a data series and the whole options record, in groups, undone and redone.
class TstPageUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TbnTest::clearSettings(); }
    void groupsOfPageEdits();
    void cellsClearedByReading();
};

void TstPageUndo::groupsOfPageEdits()
{
    TabulonData3 doc;
    KvUndoStack stack;
    doc.columns[0].setText(0, QStringLiteral("5"));

    // Group 1: a typed cell.
    stack.beginGroup();
    stack.addRecord(new KvUndoCellText(&doc.columns[0], 0));
    doc.columns[0].setText(0, QStringLiteral("6"));
    stack.endGroup();

    // Group 2: a data series changed from the toolbar.
    stack.beginGroup();
    stack.addRecord(new KvUndoEdit<KvOptionDataSet>(&doc.options.dataSets[2]));
    doc.options.dataSets[2].graphType = 5;
    doc.options.dataSets[2].columns[0] = 0;
    doc.options.dataSets[2].columns[1] = 1;
    stack.endGroup();

    // Group 3: a quick graph replacing the whole options record, and a highlight.
    const KvOptionTabulon3 before = doc.options;
    stack.beginGroup();
    stack.addRecord(new KvUndoEdit<KvOptionTabulon3>(&doc.options));
    stack.addRecord(new KvUndoCellKind(&doc.columns[0], 0));
    doc.setAllGraphTypes(3);
    doc.options.title = QStringLiteral("Quick");
    doc.columns[0].setKind(0, TbnCellHighlighted);
    stack.endGroup();
    QCOMPARE(stack.currentGroup(), 3);

    QVERIFY(stack.undoOneGroup());
    QCOMPARE(doc.options.title, before.title);
    QCOMPARE(doc.options.dataSets[2].graphType, 5); // group 2 still applied
    QCOMPARE(int(doc.columns[0].kindByte(0)), int(TbnCellNormal));
    QVERIFY(stack.undoOneGroup());
    QCOMPARE(doc.options.dataSets[2].columns[0], -1);
    QVERIFY(stack.undoOneGroup());
    QCOMPARE(doc.columns[0].cellForRow(0).value, 5.0);
    QVERIFY(!stack.undoOneGroup());

    QVERIFY(stack.redoOneGroup());
    QVERIFY(stack.redoOneGroup());
    QVERIFY(stack.redoOneGroup());
    QCOMPARE(doc.columns[0].cellForRow(0).value, 6.0);
    QCOMPARE(doc.options.dataSets[2].columns[1], 1);
    QCOMPARE(doc.options.title, QStringLiteral("Quick"));
    QVERIFY(doc.isPieOrDividedBar());
    QCOMPARE(int(doc.columns[0].kindByte(0)), int(TbnCellHighlighted));
}

void TstPageUndo::cellsClearedByReading()
{
    // Reading a block clears every column while the page's records live on.
    TabulonData3 doc;
    for (int r = 0; r < 50; ++r)
        doc.columns[3].setText(r, QString::number(r));
    KvUndoStack stack;
    stack.beginGroup();
    stack.addRecord(new KvUndoCellText(&doc, 3, 10));
    stack.addRecord(new KvUndoCellKind(&doc, 3, 10));
    stack.addRecord(new KvUndoCellText(&doc, 27, 10)); // no such column: does nothing
    doc.columns[3].setText(10, QStringLiteral("x"));
    doc.columns[3].setKind(10, TbnCellMasked);
    stack.endGroup();

    TabulonData3 other;
    other.columns[3].setText(2, QStringLiteral("only"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << other;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    in >> doc;
    QCOMPARE(doc.columns[3].cells().size(), 1);

    QVERIFY(stack.undoOneGroup());
    QCOMPARE(doc.columns[3].cellForRow(10).text, QStringLiteral("10"));
    QCOMPARE(int(doc.columns[3].kindByte(10)), int(TbnCellNormal));
    QCOMPARE(doc.columns[3].cellForRow(2).text, QStringLiteral("only"));
    QVERIFY(stack.redoOneGroup());
    QCOMPARE(doc.columns[3].cellForRow(10).text, QString());
}

QTEST_MAIN(TstPageUndo)
#include "tst_pageundo.moc"
