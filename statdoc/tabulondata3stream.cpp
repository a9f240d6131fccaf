// The page document's block of the document file and the readers of its older layouts.
//
// Every reader here is total: it stops at the first stream error, keeps only cells
// whose rows lie in 0..9999 and ascend strictly, clamps letter indexes and user types,
// caps every count before reading, and never takes the row-number column from the
// stream (it is the same in every page and is kept as constructed).

#include "tabulondata3.h"

#include "kvlegacystream.h"
#include "kvstreamcheck.h"
#include "tbnnumbertext.h"
#include "tbnprocessors.h"
#include "tbnstoredsizes.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const QString tagCurrent = QStringLiteral("Tbn3");
const QString tagTwoA = QStringLiteral("Tbn2a");
const QString tagTwo = QStringLiteral("Tbn2");

bool streamOk(const QDataStream &in)
{
    return in.status() == QDataStream::Ok;
}

// The items every column layout begins with.
struct ColumnHead
{
    QString title;
    QString formula;
    qint32 userType = 0;
    qint32 letterIndex = 0;
    QString shortName;
};

void applyHead(TabulonColumn3 &column, const ColumnHead &head)
{
    column.title = head.title;
    column.formula = head.formula;
    column.setUserType(TbnColumnType(qBound(0, int(head.userType), int(TbnColumnFrequency))));
    column.setLetterIndex(qBound(0, int(head.letterIndex), 25));
    column.shortName = head.shortName;
}

// The head of the current layout, as Qt's readers read it; a text that claims more bytes
// than are left is refused before room is made for it.
void readColumnHead(QDataStream &in, ColumnHead &head)
{
    readStringChecked(in, head.title);
    readStringChecked(in, head.formula);
    in >> head.userType >> head.letterIndex;
    readStringChecked(in, head.shortName);
}

void readLegacyHead(QDataStream &in, ColumnHead &head)
{
    readLegacyString(in, head.title);
    readLegacyString(in, head.formula);
    readLegacyInt32(in, head.userType);
    readLegacyInt32(in, head.letterIndex);
    readLegacyString(in, head.shortName);
}

bool rowInRange(qint32 row)
{
    return row >= 0 && row < Tbn_MAX_ROWS;
}

// A column's short name is the one the program gives its place on the page, whatever
// the file held there: the name is shown for the column in labels and lists, and what
// reads it expects a letter (or "Row"), not a text of the file's choosing.
void giveOwnShortName(TabulonColumn3 &column, int index)
{
    column.shortName = TabulonColumn3::shortNameOf(index);
}

// A column of the page to read into; the row-number column's record goes into a
// scratch column that is thrown away.
template <typename Reader>
void readColumns(QDataStream &in, TabulonData3 &doc, int count, Reader read)
{
    for (int i = 0; i < count && streamOk(in); ++i) {
        if (i == TabulonData3::RowNumberColumn) {
            TabulonColumn3 discarded;
            read(in, discarded);
        } else {
            read(in, doc.columns[i]);
            giveOwnShortName(doc.columns[i], i);
        }
    }
}

// The oldest files kept a group column's intervals with the frequencies beside them in
// the same data set; today the frequencies' column is the data set's column, holding
// the intervals as values and its own texts as frequencies.
void convertLegacyIntervals(TabulonData3 &doc)
{
    for (int d = 0; d < 6; ++d) {
        KvOptionDataSet &ds = doc.options.dataSets[d];
        const int g = ds.columns[0];
        // Z has no right-hand neighbour, and the row-number column is never converted.
        if (g < 0 || g + 1 >= TabulonData3::LetterColumns)
            continue;
        TabulonColumn3 &group = doc.columns[g];
        if (group.type() != TbnColumnGroup)
            continue;
        ds.columns[0] = g + 1;
        TabulonColumn3 &freq = doc.columns[g + 1];
        freq.setUserType(TbnColumnFrequency);
        freq.detectColumnType();
        freq.partnerType = TbnColumnGroup;
        for (int row = 0; row < Tbn_MAX_ROWS; ++row) {
            const QString ownText = freq.cellForRow(row).text;
            freq.setValueFromText(row, group.cellForRow(row).text);
            freq.setFrequencyFromText(row, ownText);
        }
        freq.invalidateStatistics();
    }
}

} // namespace

// ---- Current column layout ----------------------------------------------------------
//
// A cell is its text (a byte length, all ones for a null text, then UTF-16), its kind
// byte and its row, in the stream's byte order. A page holds up to 260000 cells, and a
// device call per field costs far more than the bytes: with the usual big-endian stream
// the cells are laid out in memory and written in one piece, and read straight from the
// bytes when the device holds them in memory. Both give the bytes, cells and stream
// status the field-by-field forms give (those remain for any other stream).

namespace {

constexpr quint32 nullTextLength = 0xFFFFFFFFu;

// Whether the stream lays out texts and numbers as the direct forms below do.
bool directLayout(const QDataStream &s)
{
    return s.byteOrder() == QDataStream::BigEndian && s.version() >= QDataStream::Qt_4_0;
}

// Puts a big-endian 32-bit number at p and returns the byte after it.
char *putBig32(char *p, quint32 x)
{
    qToBigEndian<quint32>(x, p);
    return p + 4;
}

void writeCellsByField(QDataStream &out, const QVector<TabulonCell> &cells)
{
    for (const TabulonCell &cell : cells)
        out << cell.text << quint8(cell.kind) << qint32(cell.row);
}

void writeCellsDirect(QDataStream &out, const QVector<TabulonCell> &cells)
{
    // Laid out in pieces of about a megabyte, so that long texts never ask for one
    // buffer of the whole list.
    constexpr qint64 piece = 1 << 20;
    QByteArray bytes;
    int first = 0;
    while (first < cells.size() && out.status() == QDataStream::Ok) {
        qint64 size = 0;
        int last = first;
        while (last < cells.size() && (last == first || size < piece)) {
            size += 9 + 2 * qint64(cells.at(last).text.size());
            ++last;
        }
        if (size > std::numeric_limits<int>::max() / 2) {
            // A text no byte array holds: Qt's writer fails on it as before.
            writeCellsByField(out, cells.mid(first, last - first));
            first = last;
            continue;
        }
        bytes.resize(int(size));
        char *p = bytes.data();
        for (int i = first; i < last; ++i) {
            const TabulonCell &cell = cells.at(i);
            const int n = cell.text.size();
            p = putBig32(p, cell.text.isNull() ? nullTextLength : quint32(2 * n));
            qToBigEndian<quint16>(cell.text.constData(), n, p);
            p += 2 * n;
            *p++ = char(cell.kind);
            p = putBig32(p, quint32(qint32(cell.row)));
        }
        out.writeRawData(bytes.constData(), bytes.size());
        first = last;
    }
}

void readCellsByField(QDataStream &in, TabulonColumn3 &column, quint32 count)
{
    for (quint32 i = 0; i < count; ++i) {
        TabulonCell cell;
        qint32 row = -1;
        readStringChecked(in, cell.text);
        in >> cell.kind >> row;
        if (!streamOk(in))
            break;
        cell.row = row;
        cell.parseText(cell.text);
        column.appendCell(cell); // refuses rows out of range or out of order
        if (in.atEnd())
            break;
    }
}

// The buffer a stream reads when the direct forms may read its bytes: open for reading
// in binary mode, read in the layout those forms know. Null for any other device.
QBuffer *memoryBuffer(QDataStream &in)
{
    auto *buffer = qobject_cast<QBuffer *>(in.device());
    if (!buffer || !buffer->isReadable() || buffer->isTextModeEnabled() || !directLayout(in))
        return nullptr;
    if (buffer->pos() < 0 || buffer->pos() > buffer->data().size())
        return nullptr;
    return buffer;
}

// Walks at most count cells of a list in bytes[pos, end), as Qt's field readers would
// read them, and calls take(text, length, kind, row) for each whole cell (text points at
// the UTF-16 bytes, length is their count or nullTextLength). Returns the stream status
// Qt's readers would set: ReadPastEnd for a cell cut short, ReadCorruptData for a text
// of an odd byte length. Like the field reader, it stops without error where the bytes
// end after a whole cell. pos is left where Qt's readers leave the device.
template <typename Take>
QDataStream::Status walkCells(const char *data, qint64 end, qint64 &pos, quint32 count, Take take)
{
    for (quint32 i = 0; i < count; ++i) {
        if (end - pos < 4) {
            pos = end;
            return QDataStream::ReadPastEnd;
        }
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        pos += 4;
        const char *text = data + pos;
        if (length != nullTextLength) {
            if (length & 1) {
                // Qt's reader stops the text here and then reads the kind and the row.
                pos = qMin(end, pos + 5);
                return QDataStream::ReadCorruptData;
            }
            if (qint64(length) > end - pos) {
                pos = end;
                return QDataStream::ReadPastEnd;
            }
            pos += length;
        }
        if (end - pos < 5) {
            pos = end;
            return QDataStream::ReadPastEnd;
        }
        take(text, length, quint8(data[pos]), qFromBigEndian<qint32>(data + pos + 1));
        pos += 5;
        if (pos == end)
            break;
    }
    return QDataStream::Ok;
}

void appendCellFromBytes(TabulonColumn3 &column, const char *text, quint32 length, quint8 kind, qint32 row)
{
    // Built in place in the column (rows out of range or out of order are refused).
    TabulonCell *cell = column.appendNewCell(row);
    if (!cell)
        return;
    if (length == nullTextLength) {
        // a null text: cell->text stays null
    } else if (length > 0) {
        const int n = int(length / 2);
        cell->text = QString(n, Qt::Uninitialized);
        qFromBigEndian<quint16>(text, n, cell->text.data());
        boundStoredText(cell->text); // as readStringChecked bounds a text
    } else {
        cell->text = QString(QLatin1String("")); // empty, not null, as Qt reads it
    }
    cell->kind = kind;
    cell->parseText(cell->text);
}

// Reads the cells from the bytes of a buffer, as readCellsByField would: the same cells,
// the same status and the buffer left where Qt's readers leave it. False, with nothing
// read, when the stream's device is no buffer the direct forms may read.
bool readCellsDirect(QDataStream &in, TabulonColumn3 &column, quint32 count)
{
    QBuffer *buffer = memoryBuffer(in);
    if (!buffer)
        return false;
    const QByteArray &bytes = buffer->data();
    qint64 pos = buffer->pos();
    const QDataStream::Status status =
        walkCells(bytes.constData(), bytes.size(), pos, count,
                  [&column](const char *text, quint32 length, quint8 kind, qint32 row) {
                      appendCellFromBytes(column, text, length, kind, row);
                  });
    buffer->seek(pos);
    if (status != QDataStream::Ok)
        in.setStatus(status);
    return true;
}

// Fills columns from their cell lists in bytes, each list known whole and undamaged.
// The lists are independent and a page holds up to a quarter of a million cells: a
// large page is filled by several threads when the machine has them. Each thread fills whole columns
// and touches nothing else (the columns send no signals).
struct CellListBytes
{
    TabulonColumn3 *column;
    qint64 begin;
    quint32 count;
};

void fillColumns(const QByteArray &bytes, const std::vector<CellListBytes> &lists)
{
    const char *data = bytes.constData();
    const qint64 end = bytes.size();
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < lists.size(); k = next++) {
            const CellListBytes &list = lists[k];
            qint64 pos = list.begin;
            TabulonColumn3 &column = *list.column;
            column.reserveCells(int(list.count));
            walkCells(data, end, pos, list.count,
                      [&column](const char *text, quint32 length, quint8 kind, qint32 row) {
                          appendCellFromBytes(column, text, length, kind, row);
                      });
        }
    };
    // A thread is worth starting for some 20000 cells; a small page is filled here.
    size_t cells = 0;
    for (const CellListBytes &list : lists)
        cells += list.count;
    const int threads = int(std::min({size_t(qBound(1, tbnUsableProcessors(), 8)), lists.size(),
                                      1 + cells / 20000}));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // no more threads to be had: the others take the work
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

// Reads a page's column records of the current layout from the bytes of a buffer, as the
// record reader does column by column: the same columns, status and position. Each
// cell list is first walked without building anything; the undamaged ones are then
// filled together, a damaged one in order, as the record reader would, ending the
// page. The row-number column's list is only walked (it is never taken from the
// stream). False, with nothing read, when the device is no buffer the direct forms may
// read.
bool readColumnsDirect(QDataStream &in, TabulonData3 &doc, int count)
{
    QBuffer *buffer = memoryBuffer(in);
    if (!buffer)
        return false;
    const QByteArray &bytes = buffer->data();
    std::vector<CellListBytes> lists;
    for (int i = 0; i < count && streamOk(in); ++i) {
        TabulonColumn3 discarded;
        const bool rowNumbers = i == TabulonData3::RowNumberColumn;
        TabulonColumn3 &column = rowNumbers ? discarded : doc.columns[i];
        // The record's head, as operator>> reads it.
        column.clear();
        ColumnHead head;
        readColumnHead(in, head);
        if (!streamOk(in))
            break;
        applyHead(column, head);
        giveOwnShortName(column, i);
        // The list's count, as readCellList reads it.
        const TbnColumnType userType = column.userType();
        column.clear();
        column.setUserType(userType);
        quint32 cells = 0;
        in >> cells;
        if (!streamOk(in))
            break;
        if (cells > quint32(Tbn_MAX_ROWS)) {
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        const qint64 begin = buffer->pos();
        qint64 pos = begin;
        const QDataStream::Status status =
            walkCells(bytes.constData(), bytes.size(), pos, cells, [](const char *, quint32, quint8, qint32) {});
        if (status == QDataStream::Ok) {
            buffer->seek(pos);
            if (!rowNumbers)
                lists.push_back({&column, begin, cells});
        } else {
            readCellsDirect(in, column, cells);
            column.invalidateStatistics();
        }
    }
    fillColumns(bytes, lists);
    for (const CellListBytes &list : lists)
        list.column->invalidateStatistics();
    return true;
}

} // namespace

void writeCellList(QDataStream &out, const TabulonColumn3 &column)
{
    const QVector<TabulonCell> &cells = column.cells();
    out << quint32(cells.size());
    if (directLayout(out))
        writeCellsDirect(out, cells);
    else
        writeCellsByField(out, cells);
}

void readCellList(QDataStream &in, TabulonColumn3 &column)
{
    // Start from an empty list; the user's type choice stays.
    const TbnColumnType userType = column.userType();
    column.clear();
    column.setUserType(userType);

    quint32 count = 0;
    in >> count;
    if (!streamOk(in))
        return;
    if (count > quint32(Tbn_MAX_ROWS)) {
        // No column holds more cells than rows: the block is corrupt.
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    if (!readCellsDirect(in, column, count))
        readCellsByField(in, column, count);
    column.invalidateStatistics();
}

QDataStream &operator<<(QDataStream &out, const TabulonColumn3 &column)
{
    out << column.title << column.formula << qint32(column.userType())
        << qint32(column.letterIndex()) << column.shortName;
    writeCellList(out, column);
    return out;
}

QDataStream &operator>>(QDataStream &in, TabulonColumn3 &column)
{
    column.clear();
    ColumnHead head;
    readColumnHead(in, head);
    if (!streamOk(in))
        return in;
    applyHead(column, head);
    readCellList(in, column);
    return in;
}

// ---- Old column layouts -------------------------------------------------------------

namespace {
// Reads an old column: clears it, reads the raw header and the first row, then calls
// readEntry(row) for each row while the row lies in 0..9999 (-1 or any other row ends
// the column). readEntry reads that row's items and returns false on a stream error.
template <typename EntryReader>
void readLegacyRows(QDataStream &in, TabulonColumn3 &column, EntryReader readEntry)
{
    column.clear();
    ColumnHead head;
    readLegacyHead(in, head);
    qint32 row = -1;
    readLegacyInt32(in, row);
    if (!streamOk(in))
        return;
    applyHead(column, head);
    int entries = 0;
    while (streamOk(in) && rowInRange(row)) {
        if (++entries > Tbn_MAX_ROWS) {
            // No column has more cells than rows: the block is corrupt.
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        if (!readEntry(row))
            break;
        readLegacyInt32(in, row);
    }
    column.invalidateStatistics();
}
} // namespace

bool readLegacyColumn(QDataStream &in, TabulonColumn3 &column, const QString &versionText)
{
    static const QStringList accepted = {
        QStringLiteral("Tbn"),     QStringLiteral("1.0.0.1"), QStringLiteral("1.0.0.2"),
        QStringLiteral("1.0.0.3"), QStringLiteral("1.0.0.7"), QStringLiteral("1.0.0.8"),
        QStringLiteral("1.0.0.9")};
    if (!accepted.contains(versionText))
        return false;
    readLegacyRows(in, column, [&](qint32 row) {
        double number = 0;
        qint32 frequency = 0;
        QString text;
        readLegacyDouble(in, number);
        readLegacyInt32(in, frequency);
        readLegacyString(in, text);
        if (!streamOk(in))
            return false;
        // A group cell kept its lower bound as the number and its upper bound as text.
        if (column.userType() == TbnColumnGroup)
            text = formatNumber(number, -1) + QStringLiteral("-") + text;
        TabulonCell cell;
        cell.text = text;
        cell.parseText(text);
        if (text.isEmpty() && number != 0) {
            cell.text = formatNumber(number, -1);
            cell.parseText(cell.text);
        }
        cell.row = row;
        cell.frequency = frequency;
        column.appendCell(cell);
        return true;
    });
    return true;
}

void readLegacyColumn2(QDataStream &in, TabulonColumn3 &column)
{
    int lastRow = -1;
    readLegacyRows(in, column, [&](qint32 row) {
        QString text;
        qint32 kind = 0;
        readLegacyString(in, text);
        readLegacyInt32(in, kind);
        if (!streamOk(in))
            return false;
        if (row > lastRow) { // rows must ascend; a repeated or lower row is dropped
            column.setText(row, text);
            column.setKind(row, kind & 0xFF);
            lastRow = row;
        }
        return true;
    });
}

// ---- The page block -------------------------------------------------------------------

QDataStream &operator<<(QDataStream &out, const TabulonData3 &doc)
{
    KvOptionTabulon3 options(doc.options); // the writer stamps its version tag
    options.writeStream(out);
    for (const TabulonColumn3 &column : doc.columns)
        out << column;
    return out;
}

QDataStream &operator>>(QDataStream &in, TabulonData3 &doc)
{
    doc.options.readStream(in);
    if (!streamOk(in))
        return in;
    const QString tag = doc.options.versionTag;
    if (tag == tagCurrent || tag == tagTwoA || tag == tagTwo) {
        const int count = tag == tagTwo ? TabulonData3::LetterColumns : TabulonData3::ColumnCount;
        if (!readColumnsDirect(in, doc, count))
            readColumns(in, doc, count, [](QDataStream &s, TabulonColumn3 &c) { s >> c; });
        doc.fixColumnTypes();
        return in;
    }
    // The oldest layout: every column carries the block's tag as its own version text.
    bool accepted = false;
    readColumns(in, doc, TabulonData3::ColumnCount, [&](QDataStream &s, TabulonColumn3 &c) {
        accepted = readLegacyColumn(s, c, tag);
    });
    if (accepted)
        convertLegacyIntervals(doc);
    return in;
}

bool TabulonData3::readLegacy(QDataStream &in)
{
    const QString tag = options.readLegacyStream(in);
    // Any other tag is no document this reader knows: reading it as a page without
    // columns would show an empty page under the file's name, which a save would then
    // write over the data still in the file.
    if (tag != tagTwoA && tag != tagTwo)
        return false;
    const int count = tag == tagTwo ? LetterColumns : ColumnCount;
    readColumns(in, *this, count, [](QDataStream &s, TabulonColumn3 &c) { readLegacyColumn2(s, c); });
    fixColumnTypes();
    return true;
}

void TabulonData3::convertSeparators(const TbnFormulaSeparators &from, const TbnFormulaSeparators &to)
{
    if (from == to)
        return;
    for (TabulonColumn3 &column : columns)
        column.formula = tbnFormulaWithSeparators(column.formula, from, to);
    for (KvOptionAxis *axis : {&options.plane.xAxis, &options.plane.yAxis, &options.plane.sAxis})
        for (QString *text : {&axis->Max, &axis->Min, &axis->Major, &axis->Minor})
            *text = tbnNumberTextWithSeparators(*text, from, to);
}
