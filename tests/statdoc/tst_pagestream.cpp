/*
 * Checks that page documents survive being written to and read from a QDataStream, in the current
 * layout, in older ones and in damaged form. Small builders produce bytes, either through the
 * program's own writer or item by item, and the tests read them into a TabulonData3 and compare
 * fields, stream status and bytes consumed. Readers are fed from memory and from TrickleDevice,
 * which forces the slower path, and the two results must agree. checkInvariants holds the rules a
 * page must keep even after cut or altered input. Writer and reader streams have to go through
 * prepare before their first item, or the encodings differ.
 */
#include <QtTest>

#include <QBrush>
#include <QBuffer>
#include <QLinearGradient>

#include <cstring>
#include <functional>
#include <random>

#include "tabulondata3.h"
#include "tbncolumncells.h"
#include "tbnlegacybytes.h"
#include "tbnprocessors.h"
#include "tbnstoredsizes.h"
#include "tbntestsupport.h"

using TbnTest::describeCells;

namespace {

QDataStream &prepare(QDataStream &s)
{
    // The stream version decides how Qt types such as QFont and QBrush are encoded, so it must be
    // set before the first item and be the same on both ends. Byte order is set here too, so a
    // test that wants little-endian has to change it after this call.
    s.setVersion(QDataStream::Qt_4_6);
    s.setByteOrder(QDataStream::BigEndian);
    return s;
}

// The bytes of one value as the document file writes it.
template <typename T>
QByteArray streamed(const T &value)
{
    // The stream opens its own buffer on the array and appends to it, so the bytes are complete
    // once the last item is written; no flush is needed.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out) << value;
    return bytes;
}

QByteArray block(const TabulonData3 &doc) { return streamed(doc); }

// A failed read does not throw: the document keeps whatever was filled before the failure, and the
// status is the sign of it. Callers that test damaged input ignore the status and look at the
// document instead.
QDataStream::Status readBlock(const QByteArray &bytes, TabulonData3 &doc)
{
    QDataStream in(bytes);
    prepare(in) >> doc;
    return in.status();
}

// Bytes of one column record in the current layout, written field by field.
QByteArray currentColumn(const QString &title, qint32 userType, qint32 letter, const QString &shortName,
                         const QList<QPair<QString, int>> &cells, quint8 kind = 1)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The formula is an empty string, not a null one, because QDataStream writes them differently:
    // length 00000000 for empty, FFFFFFFF for null. The order of the items is the record's layout,
    // and the cell count goes out as 32 unsigned bits.
    prepare(out) << title << QString(QLatin1String("")) << userType << letter << shortName
                 << quint32(cells.size());
    // The kind is one byte and the row four, so a cell takes 9 bytes plus its text. "5" at row 3
    // gives 00000002 0035, 01, 00000003.
    for (const auto &c : cells)
        out << c.first << kind << qint32(c.second);
    return bytes;
}

QByteArray tagBytes(const QString &tag) { return streamed(tag); }

// An old layout-1 column: raw header, then (row, number, frequency, text) entries and -1.
struct OldCell { qint32 row; double number; qint32 frequency; QByteArray text; };
// Returns the same byte builder, so calls can be chained. Rows are written as given, without
// sorting, which lets a test store them out of order.
TbnLegacyBytes &oldColumn1(TbnLegacyBytes &b, qint32 userType, qint32 letter, const QList<OldCell> &cells,
                           qint32 endRow = -1)
{
    // The letter wraps at 26, so the 27th column, index 26, is stored with the short name "A".
    b.str("").str("").i32(userType).i32(letter).str(QByteArray(1, char('A' + letter % 26)));
    for (const OldCell &c : cells)
        b.i32(c.row).f64(c.number).i32(c.frequency).str(c.text);
    // No count is stored in this layout; a row number outside the page ends the list. The default
    // is -1, and legacyLayout1Cells passes 10000 to show that it ends the list too.
    return b.i32(endRow);
}

// Whatever the bytes, a page document keeps these.
void checkInvariants(const TabulonData3 &doc)
{
    // Runs over the row-number column as well as the 26 lettered ones. A failing QVERIFY leaves
    // only this helper, so a caller that loops must ask QTest::currentTestFailed() to stop at the
    // input that failed.
    for (int i = 0; i < 27; ++i) {
        const TabulonColumn3 &c = doc.columns[i];
        // Starting from -1 makes the first row at least 0, and the strict comparison below rejects
        // duplicates as well as descending rows.
        int last = -1;
        for (const TabulonCell &cell : c.cells()) {
            QVERIFY(cell.row > last);
            QVERIFY(cell.row <= 9999);
            last = cell.row;
        }
        QVERIFY(c.letterIndex() >= 0 && c.letterIndex() <= 25);
        QVERIFY(c.userType() >= 0 && c.userType() <= 5);
    }
    // The row-number column is full on any page: 10000 cells, where the text is the zero-based row
    // plus one, so row 41 holds "42".
    QCOMPARE(doc.columns[26].cells().size(), 10000);
    QCOMPARE(doc.columns[26].cellForRow(41).text, QStringLiteral("42"));
}

// Gives the page one example of what the format has to carry: a title and formula, an interval, a
// label, the last row, a changed frequency, a flagged kind and an empty masked cell. Columns 0, 2
// and 25 are used, so gaps and the last lettered column are covered. Other tests add to this page,
// so a change here reaches them too.
void populate(TabulonData3 &doc)
{
    doc.options.title = QStringLiteral("Heights");
    doc.options.dataSets[0].graphType = 5;
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[0].columns[1] = 1;
    TabulonColumn3 &a = doc.columns[0];
    a.title = QStringLiteral("Height");
    a.formula = QStringLiteral("=B*2");
    a.setUserType(TbnColumnFormula);
    a.setLetterIndex(0);
    a.setText(0, QStringLiteral("1.5"));
    a.setText(2, QStringLiteral("10-20"));
    // Row 9999 is the highest a page accepts.
    a.setText(9999, QStringLiteral("Dog"));
    // Differs from the 1.0 a read cell gets, so roundTrip can show that the frequency is not
    // stored in this layout.
    a.setFrequency(0, 5);
    TabulonCell flagged;
    flagged.text = QStringLiteral("7");
    flagged.parseText(flagged.text);
    // A kind byte with its high bit set, placed with setCell as a whole cell; it has to come back
    // as 0x82, not reduced to its low bits.
    flagged.kind = 0x82;
    a.setCell(4, flagged);
    a.setKind(6, TbnCellMasked); // an empty masked cell
    TabulonColumn3 &c = doc.columns[2];
    c.setLetterIndex(2);
    c.setUserType(TbnColumnLabel);
    c.setText(1, QStringLiteral("Red"));
    doc.columns[25].setText(3, QStringLiteral("-4"));
    doc.columns[25].setLetterIndex(25);
}


// A device that hands its bytes over one read at a time and cannot seek, so the page
// reader reads it field by field; it counts the bytes taken.
class TrickleDevice : public QIODevice
{
public:
    // Unbuffered keeps QIODevice from reading ahead, so m_taken counts what the reader asked for
    // and not what a buffer fetched. The device opens itself, ready for a stream.
    explicit TrickleDevice(const QByteArray &bytes) : m_bytes(bytes) { open(ReadOnly | Unbuffered); }
    // Being sequential, the device offers no seek to a reader.
    bool isSequential() const override { return true; }
    qint64 taken() const { return m_taken; }

protected:
    // Hands over at most what is left: with 10 bytes, 8 of them taken and 4 asked for, it gives 2,
    // and the next call gives -1.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - m_taken);
        // For a sequential device -1 means no more data will come, while 0 means none just now.
        // The 0 is for a request of no bytes while some remain.
        if (n <= 0)
            return m_taken >= m_bytes.size() ? -1 : 0;
        memcpy(data, m_bytes.constData() + m_taken, size_t(n));
        m_taken += n;
        return n;
    }
    // The device is opened read-only; the override is there because the base declares it pure
    // virtual.
    qint64 writeData(const char *, qint64) override { return -1; }
    // QIODevice::atEnd() relies on this for a sequential device, and so does QDataStream::atEnd().
    // The base class adds what sits in its own buffer, for instance after a peek.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_taken + QIODevice::bytesAvailable(); }

private:
    QByteArray m_bytes;
    qint64 m_taken = 0;
};

// Holds a cell as raw stored items, with no check on row or kind, so a list can contain what a
// column would refuse: repeated rows, row -1 or row 10000.
struct ListedCell
{
    QString text;
    quint8 kind;
    qint32 row;
};

// A cell list (count, then text, kind byte and row of each cell) written field by field.
QByteArray cellListBytes(quint32 count, const QList<ListedCell> &cells,
                         QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The byte order is applied after prepare, which would otherwise set it back to big-endian.
    prepare(out).setByteOrder(order);
    // The count is a parameter of its own, so a list may claim 9 cells and hold 2.
    out << count;
    for (const ListedCell &c : cells)
        out << c.text << c.kind << c.row;
    return bytes;
}

// A text of n characters, each of its own place, so that a text cut to m characters is
// the text of m.
QString placedText(int n)
{
    // The characters start uninitialized; the loop assigns every one of them.
    QString text(n, Qt::Uninitialized);
    // Character i depends on i alone, which gives the prefix property. For n = 8 the text is
    // "abcdef", then U+00E9 at index 6, then "h".
    for (int i = 0; i < n; ++i)
        text[i] = QChar(i % 7 == 6 ? 0x00e9 : 'a' + i % 26);
    return text;
}

// A gradient of n stops, the first one blue.
QBrush stopsBrush(int n)
{
    QLinearGradient gradient(0, 0, 100, 0);
    QGradientStops stops;
    // Stop i sits at i / n, so for n = 4 the positions are 0, 0.25, 0.5 and 0.75. They must
    // differ, since a gradient replaces a stop set at a position it already has. Stop 0 has the
    // colour (0, 128, 255), the solid colour expected when a gradient has too many stops.
    for (int i = 0; i < n; ++i)
        stops << QGradientStop(double(i) / n, QColor(i % 256, 128, 255 - i % 256));
    gradient.setStops(stops);
    return QBrush(gradient);
}

// One field of a page whose size the stored page gives, with its bound: set(doc, n) gives
// it a value of n characters (or stops), defaulted(doc) the value it takes beyond its
// bound when it is not cut. inSettings: the settings file keeps it too.
struct SizedField
{
    // The largest size that reads back whole; the tests use this size and one more.
    int bound;
    std::function<void(TabulonData3 &, int)> set;
    // Left null for a field that is cut instead; storedSizesBounded_data chooses the expected
    // outcome by this.
    std::function<void(TabulonData3 &)> defaulted;
    bool inSettings;
};

// The accessor is captured by value, because the resulting functions are kept in a static map and
// outlive this call.
SizedField optionText(std::function<QString &(KvOptionTabulon3 &)> field, bool inSettings)
{
    return {TbnMaxStoredText, [field](TabulonData3 &d, int n) { field(d.options) = placedText(n); }, nullptr,
            inSettings};
}

SizedField fontFamily(std::function<QFont &(KvOptionTabulon3 &)> field)
{
    return {TbnMaxFontFamily, [field](TabulonData3 &d, int n) { field(d.options).setFamily(placedText(n)); },
            [field](TabulonData3 &d) {
                // The default family is taken from a fresh document instead of being spelled out
                // here, so the expectation follows whatever a new page uses.
                TabulonData3 fresh;
                field(d.options).setFamily(field(fresh.options).family());
            },
            true};
}

const QMap<QString, SizedField> &sizedFields()
{
    // Built on the first call and kept for the run. A key serves both as part of a test row's name
    // and as the value by which storedSizesBounded finds the field again. For the two gradients
    // the default is a solid brush in the colour of stop 0.
    static const QMap<QString, SizedField> fields = {
        {"page title", optionText([](KvOptionTabulon3 &o) -> QString & { return o.title; }, false)},
        {"stem-and-leaf high mark", optionText([](KvOptionTabulon3 &o) -> QString & { return o.StemLeaf_High; }, true)},
        {"stem-and-leaf low mark", optionText([](KvOptionTabulon3 &o) -> QString & { return o.StemLeaf_Low; }, true)},
        {"x axis end title", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.xAxis.NotateEnd; }, true)},
        {"x axis second end title", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.xAxis.NotateEndAlt; }, true)},
        {"y axis middle title", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.yAxis.NotateMid; }, true)},
        {"x axis minimum", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.xAxis.Min; }, true)},
        {"x axis maximum", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.xAxis.Max; }, true)},
        {"x axis step", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.xAxis.Major; }, true)},
        {"y axis minor step", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.yAxis.Minor; }, true)},
        {"triangle corner label", optionText([](KvOptionTabulon3 &o) -> QString & { return o.plane.TriGraph_C; }, true)},
        {"column title", {TbnMaxStoredText, [](TabulonData3 &d, int n) { d.columns[3].title = placedText(n); }, nullptr, false}},
        {"column formula", {TbnMaxStoredText, [](TabulonData3 &d, int n) { d.columns[3].formula = placedText(n); }, nullptr, false}},
        {"cell text", {TbnMaxStoredText, [](TabulonData3 &d, int n) { d.columns[3].setText(7, placedText(n)); }, nullptr, false}},
        {"title font family", fontFamily([](KvOptionTabulon3 &o) -> QFont & { return o.General_TitleFont; })},
        {"x axis scale font family", fontFamily([](KvOptionTabulon3 &o) -> QFont & { return o.plane.xAxis.ScaleFont; })},
        {"stem-and-leaf font family", fontFamily([](KvOptionTabulon3 &o) -> QFont & { return o.StemLeaf_Font; })},
        {"series brush gradient",
         {TbnMaxGradientStops, [](TabulonData3 &d, int n) { d.options.dataSets[0].dsBrush = stopsBrush(n); },
          [](TabulonData3 &d) { d.options.dataSets[0].dsBrush = QBrush(QColor(0, 128, 255)); }, false}},
        {"series pen gradient",
         {TbnMaxGradientStops, [](TabulonData3 &d, int n) { d.options.dataSets[0].dsPen.setBrush(stopsBrush(n)); },
          [](TabulonData3 &d) { d.options.dataSets[0].dsPen.setBrush(QBrush(QColor(0, 128, 255))); }, false}},
    };
    return fields;
}

// What a read makes of a stored value: taken whole, shortened to its bound, or replaced by the
// default.
enum class Beyond { Kept, Cut, Defaulted };

} // namespace

// QTest columns carry these types inside QVariant, which needs them declared as metatypes. The
// macro has to stand at global scope, outside the namespace that defines them.
Q_DECLARE_METATYPE(ListedCell)
Q_DECLARE_METATYPE(Beyond)

class TstPageStream : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots. A slot with a partner named like it plus
    // _data runs once for each row the partner adds.
    void initTestCase() { TbnTest::clearSettings(); }
    void roundTrip();
    void columnLayout();
    void rowNumberColumnWritten();
    void tbn2KeepsRowNumberColumn();
    void tbn2aRebuildsRowNumberColumn();
    void legacyLayout1Cells_data();
    void legacyLayout1Cells();
    void legacyLayout1UnknownVersion();
    void legacyIntervalConversion();
    void legacyLayout2();
    void shortNamesByPlace_data();
    void shortNamesByPlace();
    void clampsAndDrops();
    void corruptCount();
    void truncatedStreams();
    void corruptedStreams_data();
    void corruptedStreams();
    void cellListWrittenAsByField_data();
    void cellListWrittenAsByField();
    void cellListReadAlikeFromMemory_data();
    void cellListReadAlikeFromMemory();
    void pageReadAlikeFromMemory_data();
    void pageReadAlikeFromMemory();
    void largePageReadAlikeOnAnyProcessors_data();
    void largePageReadAlikeOnAnyProcessors();
    void storedSizesBounded_data();
    void storedSizesBounded();
};

// Writes a filled page, reads it into a fresh one and writes that again. The field comparisons
// tell where a difference lies; the comparison of bytes at the end also covers the options that
// are not compared one by one.
void TstPageStream::roundTrip()
{
    TabulonData3 doc;
    populate(doc);
    const QByteArray bytes = block(doc);
    TabulonData3 back;
    QDataStream in(bytes);
    prepare(in) >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(back.options.title, QStringLiteral("Heights"));
    QCOMPARE(back.options.dataSets[0].columns[1], 1);
    // Stops at 26: the row-number column is not taken from the file but made anew.
    for (int i = 0; i < 26; ++i) {
        const TabulonColumn3 &x = doc.columns[i];
        const TabulonColumn3 &y = back.columns[i];
        QCOMPARE(y.title, x.title);
        QCOMPARE(y.formula, x.formula);
        QCOMPARE(y.userType(), x.userType());
        QCOMPARE(y.letterIndex(), x.letterIndex());
        QCOMPARE(y.shortName, x.shortName);
        // Equal sizes are established first, so the loop can index both lists with k.
        QCOMPARE(y.cells().size(), x.cells().size());
        for (int k = 0; k < x.cells().size(); ++k) {
            QCOMPARE(y.cells().at(k).text, x.cells().at(k).text);
            QCOMPARE(int(y.cells().at(k).kind), int(x.cells().at(k).kind));
            QCOMPARE(y.cells().at(k).row, x.cells().at(k).row);
            QCOMPARE(y.cells().at(k).frequency, 1.0); // only the text is stored
        }
    }
    QCOMPARE(int(back.columns[0].kindByte(4)), 0x82);
    // Only "10-20" was stored; the upper end comes from parsing the text again on reading.
    QCOMPARE(back.columns[0].cellForRow(2).upper, 20.0);
    QCOMPARE(block(back), bytes);
}

void TstPageStream::columnLayout()
{
    TabulonColumn3 c;
    c.title = QStringLiteral("T");
    c.formula = QStringLiteral("");
    c.setUserType(TbnColumnData);
    c.setLetterIndex(2);
    c.shortName = QStringLiteral("C");
    c.setText(3, QStringLiteral("5"));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out) << c;
    // The writer is compared with the field-by-field helper, and then with literal bytes. This
    // anchors currentColumn, on which the tests with handmade pages depend.
    QCOMPARE(TbnTest::toHex(bytes), TbnTest::toHex(currentColumn("T", 1, 2, "C", {{"5", 3}})));
    // In order: title "T" (2 bytes, 0054), formula of length 0, user type 1, letter 2, short name
    // "C" (0043), one cell, then that cell as text, kind and row.
    QCOMPARE(TbnTest::toHex(bytes),
             TbnTest::toHex(TbnTest::hexBytes("00000002 0054  00000000  00000001 00000002 00000002 0043"
                                              "00000001  00000002 0035 01 00000003")));

    TabulonColumn3 empty;
    // Set to empty because null strings would be written with length FFFFFFFF, and the trailing
    // zeros below would not match.
    empty.title = empty.formula = empty.shortName = QStringLiteral("");
    QByteArray none;
    QDataStream out2(&none, QIODevice::WriteOnly);
    prepare(out2) << empty;
    // The last two items are the short name's length and the cell count, both zero.
    QVERIFY(none.endsWith(TbnTest::hexBytes("00000000 00000000")));
    // Three text lengths of 4 bytes, then user type, letter and count: 24 bytes in all.
    QCOMPARE(none.size(), 4 * 3 + 4 + 4 + 4);
}

// Reads a fresh page's block piece by piece, without the page reader, which replaces the
// row-number column and so would hide whether it was written.
void TstPageStream::rowNumberColumnWritten()
{
    TabulonData3 doc;
    const QByteArray bytes = block(doc);
    QDataStream in(bytes);
    prepare(in);
    // The options come first in the block and have to be consumed before the first column record
    // begins.
    KvOptionTabulon3 options;
    options.readStream(in);
    // One column takes all 27 records in turn, so after the loop it holds the last one, the
    // row-number column.
    TabulonColumn3 scratch;
    for (int i = 0; i < 27; ++i)
        in >> scratch;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(scratch.title, QStringLiteral("Row Number"));
    QCOMPARE(scratch.cells().size(), 10000);
    QCOMPARE(scratch.cellForRow(9999).text, QStringLiteral("10000"));
}

void TstPageStream::tbn2KeepsRowNumberColumn()
{
    // A block with this tag carries no options, only the tag and the column records.
    QByteArray bytes = tagBytes("Tbn2");
    for (int i = 0; i < 26; ++i)
        bytes += currentColumn("", 0, i, QString(QChar('A' + i)),
                               i == 25 ? QList<QPair<QString, int>>{{"8", 0}} : QList<QPair<QString, int>>{});
    TabulonData3 doc;
    QDataStream in(bytes);
    prepare(in) >> doc;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd()); // 26 columns, nothing more is read
    QCOMPARE(doc.options.versionTag, QStringLiteral("Tbn2"));
    // Column 25 is the last in the data, so its cell shows that the reader did not take the final
    // record for a row-number column.
    QCOMPARE(doc.columns[25].cellForRow(0).value, 8.0);
    QCOMPARE(doc.columns[25].letterIndex(), 25);
    checkInvariants(doc);
}

void TstPageStream::tbn2aRebuildsRowNumberColumn()
{
    QByteArray bytes = tagBytes("Tbn2a");
    for (int i = 0; i < 26; ++i) {
        QList<QPair<QString, int>> cells;
        // Intervals in A with plain numbers beside them in B: the pattern that makes B a frequency
        // column.
        if (i == 0)
            cells = {{"1-2", 0}, {"2-3", 1}};
        if (i == 1)
            cells = {{"4", 0}, {"6", 1}};
        bytes += currentColumn("", 0, i, QString(QChar('A' + i)), cells);
    }
    // A false row-number record with a wrong title and two cells. It has to be consumed but must
    // not reach the page, where checkInvariants expects 10000 numbered cells.
    bytes += currentColumn("Bogus", 0, 0, "Row", {{"x", 0}, {"y", 5}});
    TabulonData3 doc;
    QCOMPARE(readBlock(bytes, doc), QDataStream::Ok);
    checkInvariants(doc);
    QCOMPARE(doc.columns[26].title, QStringLiteral("Row Number"));
    // B was stored with user type 0, so the frequency type is worked out from the group column on
    // its left.
    QCOMPARE(doc.columns[1].type(), TbnColumnFrequency); // types fixed after loading
    QCOMPARE(doc.columns[1].partnerType, TbnColumnGroup);
}

void TstPageStream::legacyLayout1Cells_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("readText");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("upper");
    // Number and text are joined into one interval text, which is then parsed: 10 and "20" become
    // "10-20", with value 10 and upper 20.
    QTest::newRow("group cell") << 3 << 10.0 << QByteArray("20") << "10-20" << 10.0 << 20.0;
    // With an empty text the number supplies it, and both ends of the value are the same.
    QTest::newRow("number without text") << 1 << 3.5 << QByteArray() << "3.5" << 3.5 << 3.5;
    // Zero with an empty text counts as an empty cell, not as the number 0: the text stays empty
    // and the value is missing.
    QTest::newRow("zero without text") << 1 << 0.0 << QByteArray() << "" << Tbn_MISSING_VALUE
                                       << Tbn_MISSING_VALUE;
    // Outside a group column a text that is present decides and the stored number is ignored: 9.0
    // with "12" reads as 12.
    QTest::newRow("text wins") << 0 << 9.0 << QByteArray("12") << "12" << 12.0 << 12.0;
    QTest::newRow("label") << 2 << 0.0 << QByteArray("Dog") << "Dog" << Tbn_MISSING_VALUE
                           << Tbn_MISSING_VALUE;
}

void TstPageStream::legacyLayout1Cells()
{
    QFETCH(int, userType);
    QFETCH(double, number);
    QFETCH(QByteArray, text);
    QFETCH(QString, readText);
    QFETCH(double, value);
    QFETCH(double, upper);
    TbnLegacyBytes raw;
    // Row 2 comes after row 5 and is dropped; a row past 9999 ends the column as -1 does.
    oldColumn1(raw, userType, 0, {{5, number, 4, text}, {2, 1.0, 1, "1"}}, 10000);
    // The other 26 records have to be present, as this layout holds 27 columns one after another.
    for (int i = 1; i < 27; ++i)
        oldColumn1(raw, 0, i, {});
    TabulonData3 doc;
    QCOMPARE(readBlock(tagBytes("1.0.0.7") + raw.bytes, doc), QDataStream::Ok);
    const TabulonColumn3 &a = doc.columns[0];
    TabulonCell cell;
    QVERIFY(a.findCell(5, cell));
    QCOMPARE(cell.text, readText);
    QCOMPARE(cell.value, value);
    QCOMPARE(cell.upper, upper);
    QCOMPARE(cell.frequency, 4.0); // the stored frequency
    // One cell is left of the two stored, which shows that row 2 was dropped and did not replace
    // row 5.
    QCOMPARE(a.cells().size(), 1);
    QCOMPARE(a.userType(), TbnColumnType(userType));
    QCOMPARE(doc.columns[26].cells().size(), 10000);
}

void TstPageStream::legacyLayout1UnknownVersion()
{
    TabulonData3 doc;
    // Marks to recognise afterwards: the cell text would be replaced if columns were read, and the
    // graph's column 0 would move to 1 if the interval conversion ran.
    doc.columns[0].setText(0, QStringLiteral("keep"));
    doc.options.dataSets[0].columns[0] = 0;
    TbnLegacyBytes raw;
    oldColumn1(raw, 3, 0, {{0, 10, 1, "20"}});
    // The stream keeps its own shared reference to the bytes, so passing a temporary array is
    // fine.
    QDataStream in(tagBytes("1.0.0.4") + raw.bytes);
    prepare(in) >> doc;
    QCOMPARE(doc.columns[0].cellForRow(0).text, QStringLiteral("keep"));
    QCOMPARE(doc.options.dataSets[0].columns[0], 0);
    QVERIFY(!in.atEnd()); // nothing was read after the tag
}

void TstPageStream::legacyIntervalConversion()
{
    TbnLegacyBytes raw;
    // A holds the classes 10-20 and 20-30, and B the counts 5 and 7 that belong to them, matched
    // by row.
    oldColumn1(raw, 3, 0, {{0, 10, 1, "20"}, {1, 20, 1, "30"}}); // A: classes
    oldColumn1(raw, 0, 1, {{0, 0, 1, "5"}, {1, 0, 1, "7"}});     // B: their frequencies
    for (int i = 2; i < 25; ++i)
        oldColumn1(raw, 0, i, {});
    oldColumn1(raw, 3, 25, {{0, 1, 1, "2"}}); // Z: a group column with no right-hand neighbour
    oldColumn1(raw, 0, 0, {});                // the row-number column's record
    TabulonData3 doc;
    // Two graphs refer to group columns: one to A, which has a frequency column on its right, and
    // one to Z, which has none.
    doc.options.dataSets[0].columns[0] = 0;
    doc.options.dataSets[1].columns[0] = 25;
    QCOMPARE(readBlock(tagBytes("Tbn") + raw.bytes, doc), QDataStream::Ok);
    // The first graph moves from A to B, because after the conversion B carries both intervals and
    // frequencies. The second has nowhere to go and stays at 25.
    QCOMPARE(doc.options.dataSets[0].columns[0], 1);
    QCOMPARE(doc.options.dataSets[1].columns[0], 25);
    TabulonColumn3 &b = doc.columns[1];
    QCOMPARE(b.userType(), TbnColumnFrequency);
    QCOMPARE(b.type(), TbnColumnFrequency);
    QCOMPARE(b.partnerType, TbnColumnGroup);
    const TabulonCell c0 = b.cellForRow(0);
    // The cell keeps its own text but gets its interval from A in the same row: text "5", value
    // 10, upper 20, frequency 5. Row 1 likewise has frequency 7 and upper 30.
    QCOMPARE(c0.text, QStringLiteral("5"));
    QCOMPARE(c0.value, 10.0);
    QCOMPARE(c0.upper, 20.0);
    QCOMPARE(c0.frequency, 5.0);
    QCOMPARE(b.cellForRow(1).frequency, 7.0);
    QCOMPARE(b.cellForRow(1).upper, 30.0);
    checkInvariants(doc);
}

void TstPageStream::legacyLayout2()
{
    TbnLegacyBytes raw;
    // This reader takes the file from its very start, so the tag and the number after it are part
    // of the input, written in the old byte form and not with tagBytes.
    raw.str("Tbn2a").i32(0);
    // The second kind, 0x102, does not fit a byte; only its low byte, 2, is kept.
    raw.column2(0, {{"10-20", 1}, {"20-30", 0x102}}, "Old");
    raw.column2(1, {{"3", 1}, {"4", 3}}, "Old");
    for (int i = 2; i < 26; ++i)
        raw.column2(i, {}, "Old");
    // The 27th record is consumed, as atEnd() below shows, but its "bogus" cell must not end up in
    // the page.
    raw.column2(0, {{"bogus", 1}}, "Old");
    TabulonData3 doc;
    QDataStream in(raw.bytes);
    prepare(in);
    QVERIFY(doc.readLegacy(in));
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(doc.columns[0].title, QStringLiteral("Old"));
    QCOMPARE(doc.columns[0].cellForRow(1).upper, 30.0);
    QCOMPARE(int(doc.columns[0].kindByte(1)), 2); // the low byte's kind
    QCOMPARE(int(doc.columns[1].kindByte(1)), 3);
    QCOMPARE(doc.columns[1].type(), TbnColumnFrequency);
    checkInvariants(doc);

    TabulonData3 other;
    // The same opening with a tag the reader does not know: it has to report failure, so that a
    // caller can tell this from a page without cells.
    TbnLegacyBytes unknown;
    unknown.str("Tbn9").i32(0);
    QDataStream in2(unknown.bytes);
    prepare(in2);
    // An unknown tag is not read as an empty page.
    QVERIFY(!other.readLegacy(in2));
    QVERIFY(other.columns[0].cells().isEmpty());
}

// Whatever short names a file holds, each column reads back with the letter of its place
// on the page (the names are spliced into formulas the graphs evaluate); a page the
// program wrote reads back unchanged. Stored here: a name that calls functions for
// column A, another column's letter for C and nothing for D.
void TstPageStream::shortNamesByPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("rewrittenAlike");

    QStringList stored;
    for (int i = 0; i < 26; ++i)
        stored << QString(QChar('A' + i));
    // Three kinds of wrong name: an expression, a letter belonging to another column and a null
    // string. The other 23 are already right.
    stored[0] = QStringLiteral("A,2)+sort(B)+mpa(A");
    stored[2] = QStringLiteral("A");
    stored[3] = QString();

    TabulonData3 own;
    TabulonData3 named;
    for (int i = 0; i < 26; ++i)
        named.columns[i].shortName = stored.at(i);
    // Both old layouts begin a column with the same items; these columns hold no cells.
    TbnLegacyBytes old;
    // Index 26 lies past the end of the list, so it gets the name "Row" and letter 0. The closing
    // -1 stands where the first cell's row would be, which makes the column empty.
    for (int i = 0; i < 27; ++i)
        old.str("").str("").i32(0).i32(i % 26).str(stored.value(i, QStringLiteral("Row")).toLatin1()).i32(-1);
    TbnLegacyBytes single;
    single.str("Tbn2a").i32(0);

    // Only this page can be expected to give the same bytes again; in the others the names are
    // corrected on reading, so a rewrite differs.
    QTest::newRow("the program's own page") << block(own) << "memory" << true;
    QTest::newRow("current layout, from memory") << block(named) << "memory" << false;
    QTest::newRow("current layout, field by field") << block(named) << "fields" << false;
    QTest::newRow("oldest layout") << tagBytes("1.0.0.7") + old.bytes << "memory" << false;
    QTest::newRow("single-graph file") << single.bytes + old.bytes << "single-graph" << false;
}

void TstPageStream::shortNamesByPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reader);
    QFETCH(bool, rewrittenAlike);

    TabulonData3 doc;
    // Both streams are set up over the same bytes, but only the one chosen below is read.
    QDataStream memory(bytes);
    TrickleDevice device(bytes);
    QDataStream fields(&device);
    QDataStream &in = prepare(reader == QLatin1String("fields") ? fields : memory);
    // The single-graph layout has its own entry point; the other inputs are told apart by the
    // stream operator from their tag.
    if (reader == QLatin1String("single-graph"))
        QVERIFY(doc.readLegacy(in));
    else
        in >> doc;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    for (int i = 0; i < 26; ++i)
        QCOMPARE(doc.columns[i].shortName, QString(QChar('A' + i)));
    // The column past the letters has a fixed name.
    QCOMPARE(doc.columns[26].shortName, QStringLiteral("Row"));
    checkInvariants(doc);
    if (rewrittenAlike)
        QCOMPARE(block(doc), bytes);
}

void TstPageStream::clampsAndDrops()
{
    QByteArray bytes = tagBytes("Tbn2a");
    // User type 9 comes down to TbnColumnFrequency and letter 99 to 25. Of the rows 5, 3, 5,
    // 10000, -1 and 7, a row is kept only if it lies above the last kept one and within 0 to 9999.
    // A dropped cell does not end the list, so row 7 is still read after the bad ones.
    bytes += currentColumn("", 9, 99, "A", {{"1", 5}, {"2", 3}, {"3", 5}, {"4", 10000}, {"5", -1}, {"6", 7}});
    // Values below the range go up to its lower end: type -3 to TbnColumnAuto and letter -4 to 0.
    bytes += currentColumn("", -3, -4, "B", {});
    for (int i = 2; i < 27; ++i)
        bytes += currentColumn("", 0, i, "", {});
    TabulonData3 doc;
    QCOMPARE(readBlock(bytes, doc), QDataStream::Ok);
    checkInvariants(doc);
    const TabulonColumn3 &a = doc.columns[0];
    QCOMPARE(a.userType(), TbnColumnFrequency);
    QCOMPARE(a.letterIndex(), 25);
    QCOMPARE(doc.columns[1].userType(), TbnColumnAuto);
    QCOMPARE(doc.columns[1].letterIndex(), 0);
    QCOMPARE(a.cells().size(), 2); // rows 5 and 7; the others are out of order or range
    QCOMPARE(a.cellForRow(5).text, QStringLiteral("1"));
    QCOMPARE(a.cellForRow(7).text, QStringLiteral("6"));
}

void TstPageStream::corruptCount()
{
    QByteArray bytes = tagBytes("Tbn2a");
    QByteArray col = currentColumn("", 0, 0, "A", {});
    // The last 4 bytes of a column without cells are its count. They are replaced by the largest
    // 32-bit value, and the 64 zero bytes added after it are enough for seven empty cells of 9
    // bytes.
    col.chop(4);
    col += TbnTest::hexBytes("FFFFFFFF");
    bytes += col + QByteArray(64, '\0');
    TabulonData3 doc;
    // Corrupt data is the expected status, and the page must still keep its rules although the
    // read stopped in the first column.
    QCOMPARE(readBlock(bytes, doc), QDataStream::ReadCorruptData);
    checkInvariants(doc);
}

void TstPageStream::truncatedStreams()
{
    TabulonData3 source;
    populate(source);
    const QByteArray bytes = block(source);
    TabulonData3 doc;
    // Every cut inside the options block and the lettered columns, then a few further on.
    const int dense = bytes.indexOf(QByteArray("\0R\0o\0w\0 \0N", 10));
    // The search is for the start of "Row Number" in big-endian UTF-16; the length 10 is given
    // because the pattern contains zero bytes. Without a match the position is -1 and the loop
    // below would take only coarse steps.
    QVERIFY(dense > 0);
    // Cuts at every byte up to the row-number title, then every 997th: the 10000 cells that follow
    // are alike, and cutting at each of their bytes would take far longer. The same document is
    // read into each time, so leftovers of the previous cut are present as well.
    for (int n = 0; n < bytes.size(); n += (n < dense ? 1 : 997)) {
        readBlock(bytes.left(n), doc);
        checkInvariants(doc);
        // Stops at the first bad cut and names its length, which is enough to repeat it.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("cut at %1").arg(n)));
    }

    // The oldest layout, cut at every byte. Only one of its columns is present, so even the
    // longest input ends early.
    TbnLegacyBytes raw;
    oldColumn1(raw, 3, 0, {{0, 10, 1, "20"}, {1, 20, 1, "30"}});
    const QByteArray old = tagBytes("1.0.0.9") + raw.bytes;
    for (int n = 0; n < old.size(); ++n) {
        readBlock(old.left(n), doc);
        checkInvariants(doc);
    }
}

void TstPageStream::corruptedStreams_data()
{
    QTest::addColumn<bool>("inOptions");
    QTest::newRow("options block") << true;
    QTest::newRow("column records") << false;
}

void TstPageStream::corruptedStreams()
{
    QFETCH(bool, inOptions);
    TabulonData3 source;
    populate(source);
    const QByteArray bytes = block(source);
    const int dense = bytes.indexOf(QByteArray("\0R\0o\0w\0 \0N", 10));
    // The column records start where the options block ends.
    QByteArray optionBytes;
    {
        QDataStream out(&optionBytes, QIODevice::WriteOnly);
        KvOptionTabulon3 options(source.options);
        options.writeStream(prepare(out));
    }
    // Confirms that the page block starts with exactly these bytes, so their size is the offset of
    // the first column record.
    QVERIFY(bytes.startsWith(optionBytes));
    const int first = inOptions ? 0 : optionBytes.size();
    // The damaged range is half open: either the options block, or the column records up to 64
    // bytes past the start of the row-number title.
    const int end = inOptions ? optionBytes.size() : dense + 64;
    // The seeds are fixed and the generator's sequence is set by the standard, so a failing trial
    // number gives the same numbers on the next run.
    std::mt19937 rng(inOptions ? 20261214 : 1412);
    TabulonData3 doc;
    for (int trial = 0; trial < 400; ++trial) {
        // The block is shortened to keep 400 reads quick; each trial therefore also ends in the
        // middle of the row-number column.
        QByteArray bad = bytes.left(dense + 64);
        // One to four bytes are overwritten. Positions may coincide, and a new byte may equal the
        // old one.
        const int flips = 1 + int(rng() % 4);
        for (int f = 0; f < flips; ++f)
            bad[first + int(rng() % quint32(end - first))] = char(rng() & 0xff);
        readBlock(bad, doc);
        checkInvariants(doc);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("trial %1").arg(trial)));
    }
}


void TstPageStream::cellListWrittenAsByField_data()
{
    QTest::addColumn<QList<ListedCell>>("cells");
    QTest::addColumn<int>("order");
    // The first character lies beyond U+FFFF and takes two UTF-16 units, so bytes have to be
    // counted by units, not by characters.
    const QString pi = QString::fromUcs4(U"\U0001D70B\u00E9\u20AC");
    // The null and the empty text sit side by side because their stored lengths differ, FFFFFFFF
    // against 00000000. Rows have to ascend, or appendCell would refuse the cell.
    const QList<ListedCell> mixed = {{"1.5", 1, 0}, {"Dog", 0x82, 3}, {QString(), 3, 4},
                                     {QString(QLatin1String("")), 2, 5}, {pi, 0x81, 7},
                                     {"10-20", 1, 9999}};
    QTest::newRow("numbers, labels, flags, null and empty texts")
        << mixed << int(QDataStream::BigEndian);
    QTest::newRow("little-endian stream") << mixed << int(QDataStream::LittleEndian);
    QTest::newRow("no cells") << QList<ListedCell>() << int(QDataStream::BigEndian);
    // Texts of 300000 characters: the list is written in several pieces.
    QList<ListedCell> long_;
    // Each text takes about 600000 bytes, some 3.6 million together. Length and character differ
    // from cell to cell, so pieces in the wrong order or cut at the wrong place would show.
    for (int i = 0; i < 6; ++i)
        long_ << ListedCell{QString(300000 + i, QChar(0x4E00 + i)), 1, 2 * i};
    // A short cell after the long ones checks that writing goes on correctly once the large texts
    // are out.
    long_ << ListedCell{"8", 1, 20};
    QTest::newRow("texts of megabytes") << long_ << int(QDataStream::BigEndian);
}

void TstPageStream::cellListWrittenAsByField()
{
    QFETCH(QList<ListedCell>, cells);
    QFETCH(int, order);
    TabulonColumn3 column;
    for (const ListedCell &c : cells) {
        TabulonCell cell;
        cell.text = c.text;
        cell.kind = c.kind;
        cell.row = c.row;
        // The append must succeed for each cell; a refused one would make the column shorter than
        // the expected list.
        QVERIFY(column.appendCell(cell));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out).setByteOrder(QDataStream::ByteOrder(order));
    writeCellList(out, column);
    QCOMPARE(out.status(), QDataStream::Ok);
    const QByteArray expected = cellListBytes(quint32(cells.size()), cells, QDataStream::ByteOrder(order));
    QCOMPARE(bytes.size(), expected.size());
    // Only the first 64 bytes go into the message, as the whole list may be megabytes long.
    QVERIFY2(bytes == expected, qPrintable(TbnTest::toHex(bytes.left(64))));
}

void TstPageStream::cellListReadAlikeFromMemory_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString pi = QString::fromUcs4(U"\U0001D70B");
    QTest::newRow("numbers, labels, intervals, null and empty texts")
        << cellListBytes(7, {{" 2.5 ", 1, 0}, {"Dog", 0x82, 1}, {"10-20", 3, 2}, {QString(), 3, 4},
                             {QString(QLatin1String("")), 2, 5}, {pi, 1, 6}, {"1e3", 1, 9999}});
    QTest::newRow("rows out of order or range")
        << cellListBytes(5, {{"1", 1, 5}, {"2", 1, 5}, {"3", 1, 2}, {"4", 1, 10000}, {"5", 1, -1}});
    // After the two real cells the reader still expects seven, so it runs on into whatever
    // follows.
    QTest::newRow("count above the cells") << cellListBytes(9, {{"1", 1, 0}, {"2", 1, 1}});
    QTest::newRow("no cells") << cellListBytes(0, {});
    QByteArray odd = cellListBytes(2, {{"12", 1, 0}, {"34", 1, 1}});
    // The second text's length field starts after the count (4), the first length (4), "12" (4)
    // and the kind and row (5), at offset 17. Its low byte is at 20, and 4 becomes 3, which is no
    // whole number of UTF-16 units.
    odd[4 + 4 + 4 + 5 + 3] = 3; // the second text's byte length becomes odd
    QTest::newRow("text of an odd byte length") << odd;
    QByteArray longer = cellListBytes(2, {{"12", 1, 0}, {"34", 1, 1}});
    // One byte earlier, at offset 19, a 1 adds 256: the length 0x0004 becomes 0x0104, or 260.
    longer[4 + 4 + 4 + 5 + 2] = 1; // the second text claims 256 more bytes than there are
    QTest::newRow("text longer than the bytes") << longer;
}

// The cells come out the same whether the reader takes them straight from bytes in
// memory or field by field from a device: the same cells, the same status and the same
// bytes taken, for the whole list followed by more bytes and for every cut of it.
void TstPageStream::cellListReadAlikeFromMemory()
{
    QFETCH(QByteArray, bytes);
    // One well-formed cell, "A" at row 7. A list whose count is satisfied must leave it unread,
    // while the list that claims 9 cells takes it as its third.
    const QByteArray next = TbnTest::hexBytes("00000002 0041 01 00000007");
    // The upper end is included, so the last pass reads the input uncut.
    for (int n = 0; n <= bytes.size() + next.size(); ++n) {
        const QByteArray input = (bytes + next).left(n);
        TabulonColumn3 fromMemory;
        QDataStream memory(input);
        prepare(memory);
        readCellList(memory, fromMemory);

        TrickleDevice device(input);
        TabulonColumn3 byField;
        QDataStream fields(&device);
        prepare(fields);
        readCellList(fields, byField);

        const QString where = QStringLiteral("cut at %1").arg(n);
        QVERIFY2(memory.status() == fields.status(), qPrintable(where));
        // The memory reader must leave its device just behind what it used, or the next item of
        // the page would be read from the wrong place.
        QVERIFY2(memory.device()->pos() == device.taken(), qPrintable(where));
        QVERIFY2(describeCells(fromMemory) == describeCells(byField),
                 qPrintable(where + QLatin1Char('\n') + describeCells(fromMemory) + QLatin1Char('\n')
                            + describeCells(byField)));
        // Checked separately because a null and an empty QString compare as equal.
        for (int k = 0; k < fromMemory.cells().size(); ++k)
            QVERIFY2(fromMemory.cells().at(k).text.isNull() == byField.cells().at(k).text.isNull(),
                     qPrintable(where));
    }
}

void TstPageStream::pageReadAlikeFromMemory_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("whole") << "whole";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("bytes changed") << "flip";
}

// A page read straight from bytes in memory (its columns filled together) equals the
// page read field by field from a device: every column, the status and the bytes taken,
// for the whole block, for cuts of it and for blocks with bytes changed.
void TstPageStream::pageReadAlikeFromMemory()
{
    QFETCH(QString, damage);
    TabulonData3 source;
    populate(source);
    std::mt19937 rng(3607);
    // Texts that parse in different ways: labels, blanks, padded numbers, an interval, a number
    // too large for a double and a division by zero.
    const QStringList words = {"Red", "", " 4 ", "2-3", "-1.25", "x", "1e400", "0/0"};
    for (int c = 3; c < 12; ++c) {
        TabulonColumn3 &column = source.columns[c];
        column.setLetterIndex(c);
        column.title = QStringLiteral("Column %1").arg(c);
        // The first row is 0 to 2 and the step 1 to 3, so the rows ascend with irregular gaps and
        // the columns differ in length.
        for (int row = int(rng() % 3); row < 400; row += 1 + int(rng() % 3)) {
            // Eight values out of ten choose a listed text; the other two give a number in
            // eighths.
            const quint32 pick = rng() % 10;
            column.setText(row, pick < 8 ? words.at(int(pick)) : QString::number(int(rng() % 1000) / 8.0));
            if (rng() % 9 == 0)
                column.setKind(row, TbnCellMasked);
        }
    }
    const QByteArray whole = block(source);
    QList<QByteArray> inputs;
    if (damage == QLatin1String("whole")) {
        // The whole block is followed by a few more bytes, which both readers have to leave alone.
        inputs << whole + TbnTest::hexBytes("00000002 0041");
    } else if (damage == QLatin1String("cut")) {
        // Cuts all over the block, most of them in the lettered columns.
        const int dense = whole.indexOf(QByteArray("\0R\0o\0w\0 \0N", 10));
        for (int i = 0; i < 40; ++i)
            inputs << whole.left(int(rng() % quint32(dense + 64)));
        // Four cuts may fall anywhere, including deep in the row-number column.
        for (int i = 0; i < 4; ++i)
            inputs << whole.left(int(rng() % quint32(whole.size())));
    } else {
        // Bytes changed in the column records of the lettered columns.
        const int first = whole.indexOf(QByteArray("\0H\0e\0i\0g\0h\0t", 12)) - 4;
        const int dense = whole.indexOf(QByteArray("\0R\0o\0w\0 \0N", 10));
        QVERIFY(first > 0 && dense > first);
        for (int trial = 0; trial < 50; ++trial) {
            QByteArray bad = whole.left(dense + 64); // the row-number column is cut short
            for (int f = 0; f < 1 + int(rng() % 3); ++f)
                bad[first + int(rng() % quint32(dense - first))] = char(rng() & 0xff);
            inputs << bad;
        }
    }
    // Each page is read into again, as truncatedStreams does: what an input leaves
    // unread stays from the one before, alike on both sides while they agree.
    TabulonData3 fromMemory, byField;
    for (int k = 0; k < inputs.size(); ++k) {
        const QByteArray &input = inputs.at(k);
        QDataStream memory(input);
        prepare(memory) >> fromMemory;

        TrickleDevice device(input);
        QDataStream fields(&device);
        prepare(fields) >> byField;

        const QString where = QStringLiteral("input %1 of %2 bytes").arg(k).arg(input.size());
        QVERIFY2(memory.status() == fields.status(), qPrintable(where));
        // Equal positions matter on failed reads as well: both readers must stop at the same byte.
        QVERIFY2(memory.device()->pos() == device.taken(), qPrintable(where));
        if (damage == QLatin1String("whole"))
            QCOMPARE(memory.status(), QDataStream::Ok);
        for (int c = 0; c < 26; ++c) { // the row-number column is never read
            const TabulonColumn3 &x = fromMemory.columns[c];
            const TabulonColumn3 &y = byField.columns[c];
            const QString column = where + QStringLiteral(", column %1").arg(c);
            QVERIFY2(x.title == y.title && x.formula == y.formula && x.shortName == y.shortName,
                     qPrintable(column));
            QVERIFY2(x.userType() == y.userType() && x.letterIndex() == y.letterIndex(), qPrintable(column));
            QVERIFY2(describeCells(x) == describeCells(y), qPrintable(column));
        }
    }
}

void TstPageStream::largePageReadAlikeOnAnyProcessors_data()
{
    QTest::addColumn<int>("processors");
    QTest::newRow("1 processor") << 1;
    QTest::newRow("2 processors") << 2;
    QTest::newRow("6 processors") << 6;
}

// A page of 26 columns of some 4000 cells each, over 100000 in all: enough that its
// columns are filled on as many threads as the processors allow (one per 20000 cells),
// up to six. Every cell comes out as the page read field by field from a device, on one
// thread.
void TstPageStream::largePageReadAlikeOnAnyProcessors()
{
    QFETCH(int, processors);
    TabulonData3 source;
    std::mt19937 rng(2718);
    const QStringList words = {"Red", "", " 4 ", "2-3", "-1.25", "x", "1e400", "0/0", "10-20"};
    for (int c = 0; c < 26; ++c) {
        TabulonColumn3 &column = source.columns[c];
        column.setLetterIndex(c);
        column.title = QStringLiteral("Column %1").arg(c);
        // Row k of the loop lands on 2k or 2k + 1, so no row repeats and the highest possible is
        // 8799, inside the page.
        for (int row = 0; row < 4400; ++row) {
            // Rows spread over the whole range, ascending.
            const int at = row * 2 + int(rng() % 2);
            const quint32 pick = rng() % 12;
            column.setText(at, pick < 9 ? words.at(int(pick)) : QString::number(int(rng() % 100000) / 16.0));
            if (rng() % 11 == 0)
                column.setKind(at, rng() % 2 ? TbnCellMasked : TbnCellHighlighted);
        }
    }
    int cells = 0;
    for (int c = 0; c < 26; ++c)
        cells += source.columns[c].cells().size();
    // Guards the premise: with fewer cells the page would be read on fewer threads and the larger
    // processor counts would test nothing more.
    QVERIFY(cells >= 100000);
    const QByteArray whole = block(source);

    // The reference is read before the processor count is changed.
    TrickleDevice device(whole);
    TabulonData3 byField;
    QDataStream fields(&device);
    prepare(fields) >> byField;
    QCOMPARE(fields.status(), QDataStream::Ok);

    tbnSetUsableProcessors(processors);
    TabulonData3 fromMemory;
    const QDataStream::Status status = readBlock(whole, fromMemory);
    // Set back before the first check, because a failing QCOMPARE returns at once and would leave
    // the forced count in place for later tests.
    tbnSetUsableProcessors(0);
    QCOMPARE(status, QDataStream::Ok);
    for (int c = 0; c < 26; ++c) {
        const TabulonColumn3 &x = fromMemory.columns[c];
        const TabulonColumn3 &y = byField.columns[c];
        // Compared with the source, not the other reader, so cells lost by both readers alike are
        // noticed.
        QCOMPARE(x.cells().size(), source.columns[c].cells().size());
        QCOMPARE(x.title, y.title);
        QCOMPARE(x.letterIndex(), y.letterIndex());
        QVERIFY2(describeCells(x) == describeCells(y), qPrintable(QStringLiteral("column %1").arg(c)));
    }
}

// Defines main, which creates the application object and runs the test slots; the function
// definitions after it belong to the same class.
QTEST_MAIN(TstPageStream)
void TstPageStream::storedSizesBounded_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("size");
    QTest::addColumn<Beyond>("read");
    for (auto f = sizedFields().cbegin(); f != sizedFields().cend(); ++f) {
        QStringList sources = {QStringLiteral("document"), QStringLiteral("document read field by field")};
        // Fields that the settings do not keep are tested through the document only.
        if (f->inSettings)
            sources << QStringLiteral("settings");
        // The presence of a default function decides which outcome is expected one past the bound.
        const Beyond beyond = f->defaulted ? Beyond::Defaulted : Beyond::Cut;
        for (const QString &source : sources) {
            const QByteArray name = (source + QStringLiteral(": ") + f.key()).toUtf8();
            // Two rows for each source and field: the bound itself must survive, and one more must
            // not.
            QTest::newRow(name + " at its bound") << source << f.key() << f->bound << Beyond::Kept;
            QTest::newRow(name + " beyond it") << source << f.key() << f->bound + 1 << beyond;
        }
    }
}

// Each field at its bound reads back whole; beyond it, it is cut to the bound or takes its
// default, and everything else of the page reads as it was written.
void TstPageStream::storedSizesBounded()
{
    QFETCH(QString, source);
    QFETCH(QString, field);
    QFETCH(int, size);
    QFETCH(Beyond, read);
    // Indexing a const map returns a copy, and binding it to a const reference keeps that copy
    // alive to the end of the function. An unknown key would give an empty entry whose functions
    // cannot be called.
    const SizedField &f = sizedFields()[field];

    TabulonData3 written;
    populate(written);
    f.set(written, size);

    TabulonData3 back;
    TabulonData3 expected;
    if (source == QLatin1String("settings")) {
        written.options.writeSettings(QStringLiteral("Sized"));
        back.options.readSettings(QStringLiteral("Sized"));
        // The same settings without the field's long value, and the field set as read.
        TabulonData3 plain;
        // The expected page also passes through the settings, under another name, so anything they
        // do not keep is at its default on both sides and only the tested field can differ.
        populate(plain);
        plain.options.writeSettings(QStringLiteral("Plain"));
        expected.options.readSettings(QStringLiteral("Plain"));
    } else {
        const QByteArray bytes = block(written);
        QBuffer buffer;
        // The data is set before opening, as QBuffer ignores it once open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TrickleDevice trickle(bytes);
        // The two devices have different types, so one is cast to the common base for the
        // conditional to compile. The buffer can seek and is read from memory; the other forces
        // reading field by field.
        QDataStream in(source == QLatin1String("document") ? static_cast<QIODevice *>(&buffer) : &trickle);
        prepare(in) >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        populate(expected);
    }
    // The expectation is completed last: the default for the field, or its value made at the size
    // that should remain. A cut text equals one made at the bound because placedText builds
    // prefixes.
    if (read == Beyond::Defaulted)
        f.defaulted(expected);
    else
        f.set(expected, read == Beyond::Kept ? size : f.bound);
    // Comparing the written blocks covers the whole page, so damage to a neighbouring field is
    // found as well as a wrong length.
    QCOMPARE(block(back), block(expected));
}

#include "tst_pagestream.moc"
