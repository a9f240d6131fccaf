#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvprogramexit.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbnfilesizelimit.h"
#include "tbnfolderpermissions.h"
#include "tbnformulatokens.h"
#include "tbndatatable.h"
#include "tbnmainwidget.h"
#include "tbnstartedwindow.h"
#include "tbnlegacybytes.h"
#include "tbnpagestylecheck.h"
#include "tbntestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tbnforeignseparators.h"

#include <unistd.h>

#include <functional>

// Changes a saved document's bytes in place.
using Damage = std::function<void(QByteArray &)>;
Q_DECLARE_METATYPE(Damage)

namespace {

using TbnTest::fileBytes;
using TbnTest::streamed;
using TbnTest::writeBytes;

// A started window with its one new page; message boxes are answered by a hook that
// records their texts.
struct Window
{
    Tabulon3 w;
    QStringList messages;
    Window()
    {
        KvDialogSeam::setMessageHook([this](QMessageBox::Icon, const QString &,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) {
            messages << text;
            return QMessageBox::Ok;
        });
        w.setArguments({});
        w.initialize();
    }
    ~Window() { KvDialogSeam::reset(); }
    TabulonCollection *doc() const { return w.document(); }
    TabulonData3 *page(int i) const { return doc()->pageAt(i)->document(); }
};

// Fills a page with numbers that differ by page, column and row, titles and options.
void fillPage(TabulonData3 *d, int seed, int rows)
{
    for (int c = 0; c < 26; ++c) {
        d->columns[c].title = QStringLiteral("Column %1 of page %2").arg(c).arg(seed);
        for (int r = 0; r < rows; ++r)
            d->columns[c].setValue(r, seed * 100000.0 + c * 1000.0 + r + 0.25);
    }
    d->options.title = QStringLiteral("Page %1").arg(seed);
    d->options.dataSets[seed].columns[0] = seed;
    d->options.dataSets[seed].PointSize = 7 + seed;
    d->options.plane.StandardGap = 3 + seed;
}

QByteArray blockOf(const TabulonData3 &d) { return streamed(d); }
QByteArray utf16Block(const QString &s) { return streamed(s); }

// A place in a saved document's bytes.
using Anchor = std::function<int(const QByteArray &)>;

// Where the k-th (from 1) occurrence of a text, as the stream writes it, begins.
Anchor nth(const QString &text, int k)
{
    return [text, k](const QByteArray &bytes) {
        const QByteArray key = utf16Block(text);
        int at = -1;
        for (int i = 0; i < k; ++i)
            at = bytes.indexOf(key, at + 1);
        return at;
    };
}
Anchor pageTag(int k) { return nth(QStringLiteral("TabulonWidget"), k); }
Anchor pageClosing(int k) { return nth(QStringLiteral("/TabulonWidget/"), k); }
Anchor optionsTag(int k) { return nth(QStringLiteral("Tbn3"), k); }
Anchor collectionClosing() { return nth(QStringLiteral("/TabulonCollection/"), 1); }

// Zeros from a place to the end of the file, as a disk or copy fault leaves it.
Damage zerosFrom(const Anchor &anchor, int delta)
{
    return [anchor, delta](QByteArray &b) {
        const int at = anchor(b) + delta;
        b.replace(at, b.size() - at, QByteArray(b.size() - at, '\0'));
    };
}

// Other bytes at a place, the rest of the file as it was.
Damage overwrite(const Anchor &anchor, int delta, const QByteArray &with)
{
    return [anchor, delta, with](QByteArray &b) { b.replace(anchor(b) + delta, with.size(), with); };
}

// The bytes a saved file holds behind its pages: the window geometry, state and
// toolbar layout of the window that saved it.
int windowTrailerSize(Tabulon3 &w)
{
    return streamed(w.saveGeometry()).size() + 4 + streamed(w.saveState(0)).size();
}

// The block of the pages' text colours and stem-and-leaf font behind the toolbar layout,
// laid out here by hand: tag, version byte, payload as a byte array, closing tag; the
// payload holds the entry count and, per entry, the page index, ten colours (title,
// legend, ancillary, stem-and-leaf, x end, x middle, x scale, y end, y middle, y scale)
// and the stem-and-leaf font.
const QString stylesTag = QStringLiteral("TabulonPageStyles");
const QString stylesClosing = QStringLiteral("/TabulonPageStyles/");

QByteArray styleEntry(qint32 index, const TbnTest::PageStyles &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << index << s.title << s.legend << s.ancillary << s.stemLeaf << s.xEnd << s.xMid << s.xScale
        << s.yEnd << s.yMid << s.yScale << s.stemLeafFont;
    return bytes;
}
QByteArray stylePayload(qint32 count, const QByteArray &entries)
{
    return streamed(count) + entries;
}
QByteArray styleBlock(const QByteArray &payload, quint8 version = 1, const QString &tag = stylesTag,
                      const QString &closing = stylesClosing)
{
    return streamed(tag) + streamed(version) + streamed(payload) + streamed(closing);
}
QByteArray threeStyleEntries()
{
    return styleEntry(0, TbnTest::chosenStyles(0)) + styleEntry(1, TbnTest::chosenStyles(1))
           + styleEntry(2, TbnTest::chosenStyles(2));
}

// Where the style block of saved bytes begins (the size of the bytes when there is none).
int stylesStart(const QByteArray &bytes)
{
    const int at = bytes.lastIndexOf(streamed(stylesTag));
    return at < 0 ? bytes.size() : at;
}

} // namespace

class TstDocumentFile : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }

    // A saved document of three filled pages, page 1 current.
    QString threePageFile(const QString &name, int rows = 40)
    {
        Window one;
        fillPage(one.page(0), 0, rows);
        one.w.newGraphic();
        fillPage(one.page(1), 1, rows);
        one.w.newGraphic();
        fillPage(one.page(2), 2, rows);
        one.doc()->setCurrentIndex(1);
        const QString file = path(name);
        if (!one.w.saveFile(file))
            return QString();
        return file;
    }

    // A saved document of three filled pages, changed by damage.
    QString damagedThreePageFile(const Damage &damage, const QString &name)
    {
        const QString whole = threePageFile("whole.tnd");
        if (whole.isEmpty())
            return QString();
        QByteArray bytes = fileBytes(whole);
        damage(bytes);
        const QString file = path(name);
        writeBytes(file, bytes);
        return file;
    }

    // Opening the file fails with the read message, and the open document, its name and
    // its connection stay as they were.
    void refusedAndKept(const QString &file)
    {
        Window one;
        fillPage(one.page(0), 5, 3);
        one.w.connectKind = 1;
        one.w.connectedPath = QStringLiteral("/kept.docx");
        one.w.currentFile = QStringLiteral("/kept.tnd");
        TabulonWidget *kept = one.doc()->pageAt(0);
        const QByteArray before = blockOf(*one.page(0));

        QByteArray geometry;
        QVERIFY(!one.w.loadFile(file, one.doc(), &geometry));
        one.w.openFile(file);
        QCOMPARE(one.messages.size(), 1);
        QVERIFY(one.messages.at(0).startsWith(QStringLiteral("Cannot read file")));
        QCOMPARE(one.doc()->count(), 1);
        QCOMPARE(one.doc()->pageAt(0), kept);
        QVERIFY(blockOf(*one.page(0)) == before);
        QCOMPARE(one.w.connectKind, KvConnectType(1));
        QCOMPARE(one.w.connectedPath, QStringLiteral("/kept.docx"));
        QCOMPARE(one.w.currentFile, QStringLiteral("/kept.tnd"));
    }

    // A saved document of filled pages, page i with the chosen styles of seeds[i] (the
    // factory ones where it is negative), connected as given.
    QString styledFile(const QString &name, const QList<int> &seeds, KvConnectType kind = 0,
                       const QString &connected = QString())
    {
        Window source;
        for (int i = 0; i < seeds.size(); ++i) {
            if (i > 0)
                source.w.newGraphic();
            fillPage(source.page(i), i, 3);
            if (seeds.at(i) >= 0)
                TbnTest::applyStyles(source.page(i)->options, TbnTest::chosenStyles(seeds.at(i)));
        }
        source.w.connectKind = kind;
        source.w.connectedPath = connected;
        const QString file = path(name);
        return source.w.saveFile(file) ? file : QString();
    }

    // Opens the file through the window as File, Open does, and checks that opening left
    // the file on disk as it was.
    void openUnchanged(Window &one, const QString &file)
    {
        const QByteArray before = fileBytes(file);
        const QDateTime written = QFileInfo(file).lastModified();
        one.w.openFile(file);
        QCoreApplication::processEvents();
        QVERIFY(fileBytes(file) == before);
        QCOMPARE(QFileInfo(file).lastModified(), written);
    }

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
    }

    // Header version 3, program 3.7.1, no connection, a null path, then the collection.
    void headerOfNewDocument()
    {
        Window one;
        const QString file = path("new.tnd");
        QVERIFY(one.w.saveFile(file));
        const QByteArray bytes = fileBytes(file);
        const QByteArray expected = TbnTest::hexBytes("00000003 03 07 01 00 FFFFFFFF")
                                    + utf16Block(QStringLiteral("TabulonCollection"));
        QCOMPARE(TbnTest::toHex(bytes.left(expected.size())), TbnTest::toHex(expected));
        QVERIFY(one.messages.isEmpty());
        QCOMPARE(one.w.currentFile, file);
        QVERIFY(!one.doc()->isModified());
    }

    void headerOfConnectedDocument()
    {
        Window one;
        one.w.connectKind = 2;
        one.w.connectedPath = QStringLiteral("/home/t/Report.docx"); // 19 characters
        const QString file = path("connected.tnd");
        QVERIFY(one.w.saveFile(file));
        const QByteArray expected = TbnTest::hexBytes(
            "00000003 03 07 01 02 00000026"
            "002F 0068 006F 006D 0065 002F 0074 002F 0052 0065 0070 006F 0072 0074 002E 0064"
            "006F 0063 0078");
        QCOMPARE(TbnTest::toHex(fileBytes(file).left(expected.size())), TbnTest::toHex(expected));

        Window two;
        QByteArray geometry;
        QVERIFY(two.w.loadFile(file, two.doc(), &geometry));
        QCOMPARE(two.w.connectKind, KvConnectType(2));
        QCOMPARE(two.w.connectedPath, QStringLiteral("/home/t/Report.docx"));
        QVERIFY(!geometry.isEmpty());
    }

    // Every cell, title, option and data series comes back, and the current page.
    void threePageRoundTrip()
    {
        const QString file = threePageFile("three.tnd");
        QVERIFY(!file.isEmpty());
        Window source;
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                source.w.newGraphic();
            fillPage(source.page(i), i, 40);
        }

        Window two;
        two.w.openFile(file);
        QVERIFY(two.messages.isEmpty());
        QCOMPARE(two.doc()->count(), 3);
        QCOMPARE(two.doc()->currentIndex(), 1);
        QCOMPARE(two.w.currentFile, file);
        QVERIFY(!two.doc()->isModified());
        for (int i = 0; i < 3; ++i) {
            const TabulonData3 *d = two.page(i);
            QCOMPARE(d->columns[25].cellForRow(39).value, i * 100000.0 + 25 * 1000.0 + 39.25);
            QCOMPARE(d->columns[3].title, QStringLiteral("Column 3 of page %1").arg(i));
            QCOMPARE(d->options.title, QStringLiteral("Page %1").arg(i));
            QCOMPARE(d->options.dataSets[i].PointSize, 7 + i);
            QCOMPARE(d->options.plane.StandardGap, 3 + i);
            // Everything else the page document stores.
            QVERIFY(blockOf(*d) == blockOf(*source.page(i)));
            QCOMPARE(two.doc()->pageAt(i)->graphicCollection(), static_cast<KvGraphicCollection *>(two.doc()));
        }
    }

    // A document of full columns, formulas, masks, labels, grouped frequencies and
    // options, saved, reopened and saved again, gives the same bytes; opening and
    // saving that copy gives them once more.
    void writeReadWriteSameBytes()
    {
        QString first;
        {
            Window source;
            for (int p = 0; p < 3; ++p) {
                if (p > 0)
                    source.w.newGraphic();
                TabulonData3 *d = source.page(p);
                fillPage(d, p, p == 0 ? Tbn_MAX_ROWS : 300);
                // Texts as typed: decimals, exponents, negative numbers.
                for (int r = 0; r < Tbn_MAX_ROWS; r += 7)
                    d->columns[1].setText(r, QStringLiteral("%1.%2e%3").arg(r % 9).arg(r % 100).arg(r % 3 - 1));
                for (int r = 0; r < 200; ++r)
                    d->columns[2].setText(r, QStringLiteral("-%1.125").arg(r));
                // Masked and highlighted cells.
                for (int r = 3; r < Tbn_MAX_ROWS; r += 11)
                    d->columns[4].setKind(r, TbnCellMasked);
                for (int r = 5; r < 300; r += 13)
                    d->columns[5].setKind(r, TbnCellHighlighted);
                // Labels, with gaps between the rows.
                d->columns[6].clear();
                d->columns[6].setUserType(TbnColumnLabel);
                for (int r = 0; r < 60; r += 2)
                    d->columns[6].setText(r, QStringLiteral("Pupil %1 — ä").arg(r));
                // Groups with their frequencies.
                d->columns[7].clear();
                d->columns[8].clear();
                for (int r = 0; r < 8; ++r) {
                    d->columns[7].setText(r, QStringLiteral("%1-%2").arg(r * 10).arg(r * 10 + 10));
                    d->columns[8].setText(r, QString::number(r * 3 + 1));
                }
                d->columns[8].setUserType(TbnColumnFrequency);
                d->fixColumnTypes();
                // A formula column and its results.
                d->columns[9].formula = QStringLiteral("A*2+B");
                d->columns[9].title = QString();
                d->options.title = QStringLiteral("Marks of 7%1").arg(QChar('a' + p));
                d->options.dataSets[2].columns[0] = 7;
                d->options.dataSets[2].columns[1] = 8;
                d->options.dataSets[3].PointSize = 11;
            }
            source.doc()->setCurrentIndex(2);
            first = path("wrw-1.tnd");
            QVERIFY(source.w.saveFile(first));
            QVERIFY(source.messages.isEmpty());
        }
        QString file = first;
        for (int round = 2; round <= 3; ++round) {
            Window reader;
            reader.w.openFile(file);
            QVERIFY(reader.messages.isEmpty());
            QCOMPARE(reader.doc()->count(), 3);
            QCOMPARE(reader.page(0)->columns[0].cellForRow(Tbn_MAX_ROWS - 1).value, 9999.25);
            QCOMPARE(reader.page(1)->columns[4].kindByte(3), quint8(TbnCellMasked));
            QCOMPARE(reader.page(2)->columns[6].cellForRow(4).text, QStringLiteral("Pupil 4 — ä"));
            const QString next = path(QStringLiteral("wrw-%1.tnd").arg(round));
            QVERIFY(reader.w.saveFile(next));
            const QByteArray before = fileBytes(file);
            const QByteArray after = fileBytes(next);
            QVERIFY(before.size() > 3 * 26 * 300 * 8);
            QCOMPARE(after.size(), before.size());
            // The window geometry behind the pages is the window system's (a frame may
            // shift it by a few pixels); everything before it is the document, and the
            // pages' styles follow it.
            const int trailer = windowTrailerSize(reader.w);
            const int stylesBefore = stylesStart(before), stylesAfter = stylesStart(after);
            QVERIFY(stylesAfter < after.size());
            QCOMPARE(after.mid(stylesAfter), before.mid(stylesBefore));
            QVERIFY(trailer > 0 && trailer < stylesAfter);
            const QByteArray documentBefore = before.left(stylesBefore - trailer);
            const QByteArray documentAfter = after.left(stylesAfter - trailer);
            int differ = 0;
            while (differ < documentBefore.size() && documentBefore.at(differ) == documentAfter.at(differ))
                ++differ;
            QVERIFY2(documentAfter == documentBefore,
                     qPrintable(QStringLiteral("round %1: first difference at byte %2 of %3")
                                    .arg(round).arg(differ).arg(documentBefore.size())));
            file = next;
        }
    }

    // A path on the command line opens that document, named in the title; its window
    // geometry comes from the file.
    void pathOnCommandLineOpensDocument()
    {
        const QString file = threePageFile("start.tnd");
        QVERIFY(!file.isEmpty());
        KvDialogSeam::setMessageHook([](QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            return QMessageBox::Ok;
        });
        Tabulon3 w;
        w.setArguments({ file, "TbnTemp" });
        w.initialize();
        KvDialogSeam::reset();
        QCOMPARE(w.exchangeName, QStringLiteral("TbnTemp"));
        QCOMPARE(w.oleMode, KvMainWindow::OleNone);
        QCOMPARE(w.document()->count(), 3);
        QCOMPARE(w.document()->currentIndex(), 1);
        QCOMPARE(w.currentFile, file);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon 3 - ") + file);
        QVERIFY(!w.autoSaveOnChange);
    }

    void newerMajorVersionRefused()
    {
        const QString file = path("newer.tnd");
        writeBytes(file, TbnTest::hexBytes("00000003 04 07 01 00 FFFFFFFF"));
        Window one;
        TabulonWidget *kept = one.doc()->pageAt(0);
        QByteArray geometry("unchanged");
        QVERIFY(!one.w.loadFile(file, one.doc(), &geometry));
        QCOMPARE(one.doc()->count(), 1);
        QCOMPARE(one.doc()->pageAt(0), kept);
        QCOMPARE(geometry, QByteArray("unchanged"));
    }

    // A file cut anywhere before the end of its pages is refused, and the open document,
    // its name and its connection stay as they were.
    void truncatedFileRefused_data()
    {
        // Bytes removed before the style block (the block goes too), or when negative:
        // bytes kept.
        QTest::addColumn<int>("cutFromEnd");
        QTest::newRow("header version") << -2;
        QTest::newRow("version bytes") << -6;
        QTest::newRow("connected path") << -9;
        QTest::newRow("collection tag") << -20;
        QTest::newRow("inside the pages") << -5000;
    }
    void truncatedFileRefused()
    {
        QFETCH(int, cutFromEnd);
        const QString file = damagedThreePageFile([cutFromEnd](QByteArray &b) {
            b = cutFromEnd < 0 ? b.left(-cutFromEnd) : b.left(stylesStart(b) - cutFromEnd);
        }, "cut.tnd");
        QVERIFY(!file.isEmpty());
        refusedAndKept(file);
    }

    // A file whose structure no writer could have written (a tail overwritten with zeros,
    // a tag of no length, a closing tag that is not the block's, a count that runs past
    // what follows) is refused like a file cut short.
    void damagedFileRefused_data()
    {
        QTest::addColumn<Damage>("damage");
        const auto start = [](const QByteArray &) { return 0; };
        QTest::newRow("zeros after the header") << zerosFrom(start, 12);
        QTest::newRow("zeros inside the collection tag") << zerosFrom(start, 30);
        QTest::newRow("zeros from the collection's version") << zerosFrom(start, 50);
        QTest::newRow("zeros from the page count") << zerosFrom(start, 51);
        QTest::newRow("zeros from the first page") << zerosFrom(start, 55);
        QTest::newRow("zeros from the first page's version") << zerosFrom(pageTag(1), 30);
        QTest::newRow("zeros inside the first page's options") << zerosFrom(optionsTag(1), 300);
        QTest::newRow("zeros inside the columns") << zerosFrom(pageTag(2), -5000);
        QTest::newRow("zeros from the middle") << zerosFrom([](const QByteArray &b) { return b.size() / 2; }, 0);
        QTest::newRow("zeros from the second page") << zerosFrom(pageTag(2), 0);
        QTest::newRow("zeros from the last page's geometry") << zerosFrom(pageClosing(3), -16);
        QTest::newRow("zeros inside the last page's closing tag") << zerosFrom(pageClosing(3), 10);
        QTest::newRow("zeros from the current page's index") << zerosFrom(collectionClosing(), -4);
        QTest::newRow("zeros inside the collection's closing tag") << zerosFrom(collectionClosing(), 6);

        // Damage in place, the rest of the file whole.
        const QByteArray zeroLength = TbnTest::hexBytes("00000000");
        QTest::newRow("second page's tag of no length") << overwrite(pageTag(2), 0, zeroLength);
        QTest::newRow("options tag of no length") << overwrite(optionsTag(2), 0, zeroLength);
        QTest::newRow("options class tag of no length") << overwrite(optionsTag(2), 12, zeroLength);
        // The last character of the closing tags: "/" becomes "X".
        QTest::newRow("page's closing tag is another's") << overwrite(pageClosing(2), 4 + 28, TbnTest::hexBytes("0058"));
        QTest::newRow("collection's closing tag is another's")
            << overwrite(collectionClosing(), 4 + 36, TbnTest::hexBytes("0058"));
        QTest::newRow("page's closing tag empty") << Damage([zeroLength](QByteArray &b) {
            const int at = pageClosing(1)(b);
            b.replace(at, utf16Block(QStringLiteral("/TabulonWidget/")).size(), zeroLength);
        });
        QTest::newRow("page count past the pages") << overwrite(start, 51, TbnTest::hexBytes("00000004"));
        // Column A of the first page holds 40 cells; its count follows its title.
        QTest::newRow("cell count past the cells") << overwrite([](const QByteArray &b) {
            return b.indexOf(TbnTest::hexBytes("00000028"), nth(QStringLiteral("Column 0 of page 0"), 1)(b));
        }, 0, TbnTest::hexBytes("00002710"));
        QTest::newRow("title longer than the file")
            << overwrite(nth(QStringLiteral("Page 0"), 1), 0, TbnTest::hexBytes("7FFFFFF0"));
    }
    void damagedFileRefused()
    {
        QFETCH(Damage, damage);
        const QString file = damagedThreePageFile(damage, "damaged.tnd");
        QVERIFY(!file.isEmpty());
        refusedAndKept(file);
        // Merging reads the same way: nothing is merged.
        Window two;
        QByteArray geometry;
        QCOMPARE(two.w.mergeGraphicsFromFile(file, &geometry), -1);
        QCOMPARE(two.doc()->count(), 1);
    }

    // Damage behind the pages leaves the document whole: the file opens with its pages.
    // So do bytes after the pages' styles, which this reader never reaches.
    void damageBehindThePagesOpens_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("zeros from the window geometry")
            << zerosFrom(collectionClosing(), utf16Block(QStringLiteral("/TabulonCollection/")).size());
        QTest::newRow("zeros inside the toolbar layout") << zerosFrom(stylesStart, -8);
        QTest::newRow("a tagged block after the pages' styles") << Damage([](QByteArray &b) {
            b += utf16Block(QStringLiteral("SomethingLater")) + TbnTest::hexBytes("01 00000002 ABCD");
        });
        QTest::newRow("zeros after the pages' styles") << Damage([](QByteArray &b) { b += QByteArray(64, '\0'); });
    }
    void damageBehindThePagesOpens()
    {
        QFETCH(Damage, damage);
        const QString file = damagedThreePageFile(damage, "behind.tnd");
        QVERIFY(!file.isEmpty());
        Window one;
        one.w.openFile(file);
        QVERIFY(one.messages.isEmpty());
        QCOMPARE(one.doc()->count(), 3);
        QCOMPARE(one.doc()->currentIndex(), 1);
        QCOMPARE(one.page(2)->options.title, QStringLiteral("Page 2"));
        QCOMPARE(one.page(2)->columns[25].cellForRow(39).value, 2 * 100000.0 + 25 * 1000.0 + 39.25);
        QCOMPARE(one.w.currentFile, file);
    }

    // A document reached through a link opens as the file it points to; a read that must
    // not follow a link refuses it, and still reads the regular file itself.
    void documentBehindALink()
    {
        const QString file = threePageFile("linked.tnd");
        QVERIFY(!file.isEmpty());
        const QString link = path("link-to-linked.tnd");
        QVERIFY(QFile::link(file, link));
        Window one;
        QByteArray geometry;
        QVERIFY(!one.w.loadFile(link, one.doc(), &geometry, false));
        QCOMPARE(one.doc()->count(), 1);
        QVERIFY(one.w.loadFile(file, one.doc(), &geometry, false));
        QCOMPARE(one.doc()->count(), 3);
        one.w.openFile(link);
        QVERIFY(one.messages.isEmpty());
        QCOMPARE(one.doc()->count(), 3);
        QCOMPARE(one.w.currentFile, link);
    }

    // A file of another program is refused rather than opened as an empty page, so a
    // later Save cannot overwrite it.
    void foreignFileRefused()
    {
        const QString file = path("letter.txt.tnd");
        writeBytes(file, QByteArray("Dear parents,\nthe school trip is on Friday.\n"));
        Window one;
        QByteArray geometry;
        QVERIFY(!one.w.loadFile(file, one.doc(), &geometry));
        QCOMPARE(one.doc()->count(), 1);
        writeBytes(path("tiny.tnd"), QByteArray("\0\0", 2));
        QVERIFY(!one.w.loadFile(path("tiny.tnd"), one.doc(), &geometry));
        QVERIFY(!one.w.loadFile(path("missing.tnd"), one.doc(), &geometry));
        QVERIFY(!one.w.loadFile(file, nullptr, &geometry));
    }

    // An old single-graph file has no header: it opens as one page, and the window's
    // connection and geometry stay as they were.
    void oldHeaderlessFileAsOnePage()
    {
        TbnLegacyBytes raw;
        raw.str("Tbn2a").i32(0);
        raw.column2(0, { { "12", 1 }, { "15", 1 } });
        for (int i = 1; i < 27; ++i)
            raw.column2(i, {});
        const QString file = path("old.tnd");
        writeBytes(file, raw.bytes);

        Window one;
        one.w.connectKind = 4;
        QByteArray geometry;
        QVERIFY(one.w.loadFile(file, one.doc(), &geometry));
        QCOMPARE(one.doc()->count(), 1);
        QCOMPARE(one.page(0)->columns[0].cellForRow(0).value, 12.0);
        QCOMPARE(one.page(0)->columns[0].cellForRow(1).value, 15.0);
        QCOMPARE(one.w.connectKind, KvConnectType(4));
        QVERIFY(geometry.isEmpty());
    }

    // A document whose collection holds no page opens with one new page.
    void emptyDocumentOpensWithOnePage()
    {
        Window one;
        one.doc()->deleteAllGraphics();
        const QString file = path("empty.tnd");
        QVERIFY(one.w.saveFile(file));
        Window two;
        two.w.openFile(file);
        QVERIFY(two.messages.isEmpty());
        QCOMPARE(two.doc()->count(), 1);
        QCOMPARE(two.doc()->currentIndex(), 0);
    }

    // Merging appends the file's pages, the last one current; the window keeps its own
    // connection.
    void mergeAddsPages()
    {
        QString file;
        {
            Window source;
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    source.w.newGraphic();
                fillPage(source.page(i), i, 5);
            }
            source.w.connectKind = 1;
            source.w.connectedPath = QStringLiteral("/home/t/Unit 3.docx");
            file = path("merge.tnd");
            QVERIFY(source.w.saveFile(file));
        }
        Window one;
        one.w.newGraphic();
        one.w.connectKind = 6;
        one.w.connectedPath = QStringLiteral("/home/t/Notebook");
        TabulonWidget *first = one.doc()->pageAt(0);
        QByteArray geometry;
        QCOMPARE(one.w.mergeGraphicsFromFile(file, &geometry), 3);
        QCOMPARE(one.doc()->count(), 5);
        QCOMPARE(one.doc()->pageAt(0), first);
        QCOMPARE(one.doc()->currentIndex(), 4);
        QCOMPARE(one.page(2)->options.title, QStringLiteral("Page 0"));
        QCOMPARE(one.page(4)->options.title, QStringLiteral("Page 2"));
        QCOMPARE(one.doc()->pageAt(4)->graphicCollection(), static_cast<KvGraphicCollection *>(one.doc()));
        QCOMPARE(one.w.connectKind, KvConnectType(6));
        QCOMPARE(one.w.connectedPath, QStringLiteral("/home/t/Notebook"));

        writeBytes(path("bad.tnd"), QByteArray(3, 'x'));
        QCOMPARE(one.w.mergeGraphicsFromFile(path("bad.tnd"), &geometry), -1);
        QCOMPARE(one.doc()->count(), 5);
    }

    // The text colours and the stem-and-leaf font chosen for each page come back with
    // the page they were chosen for; a page left alone keeps the factory ones.
    void pageStylesRoundTrip()
    {
        const QString file = styledFile("styles.tnd", { 0, -1, 2 });
        QVERIFY(!file.isEmpty());
        Window two;
        two.w.openFile(file);
        QVERIFY(two.messages.isEmpty());
        QCOMPARE(two.doc()->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(two.page(i)->options.title, QStringLiteral("Page %1").arg(i));
        QCOMPARE(TbnTest::pageStyleDifferences(*two.doc(), { 0, -1, 2 }), QStringList());
        // A blue title and a red scale, as the user chose them.
        QCOMPARE(two.page(0)->options.General_TitleFont_Color, QColor(0, 0, 255));
        QCOMPARE(two.page(0)->options.plane.xAxis.scaleColor, QColor(255, 0, 0));
    }

    // The file holds what it held before, to the toolbar layout, and then the style
    // block, one entry for each page in page order.
    void pageStylesBlockLayout()
    {
        Window one;
        one.w.newGraphic();
        fillPage(one.page(0), 0, 2);
        fillPage(one.page(1), 1, 2);
        TbnTest::applyStyles(one.page(0)->options, TbnTest::chosenStyles(4));
        TbnTest::applyStyles(one.page(1)->options, TbnTest::chosenStyles(7));
        const QString file = path("layout.tnd");
        QVERIFY(one.w.saveFile(file));
        const QByteArray bytes = fileBytes(file);

        const QByteArray document = TbnTest::hexBytes("00000003 03 07 01 00 FFFFFFFF") + streamed(*one.doc())
                                    + streamed(one.w.saveGeometry()) + streamed(qint32(one.w.windowState()))
                                    + streamed(one.w.saveState(0));
        const QByteArray block = styleBlock(stylePayload(2, styleEntry(0, TbnTest::chosenStyles(4))
                                                                + styleEntry(1, TbnTest::chosenStyles(7))));
        // Behind it, the block of the separators the file was written with.
        const TbnFormulaSeparators &here = tbnFormulaSeparators();
        const QByteArray numberForm = utf16Block(QStringLiteral("TabulonNumberForm")) + TbnTest::hexBytes("01")
                                      + utf16Block(QString(here.decimalPoint) + here.listSeparator)
                                      + utf16Block(QStringLiteral("/TabulonNumberForm/"));
        QCOMPARE(bytes.size(), document.size() + block.size() + numberForm.size());
        QVERIFY(bytes.left(document.size()) == document);
        QCOMPARE(TbnTest::toHex(bytes.mid(document.size(), block.size())), TbnTest::toHex(block));
        QCOMPARE(TbnTest::toHex(bytes.mid(document.size() + block.size())), TbnTest::toHex(numberForm));
    }

    // A file as written without the style block (every file of an earlier release)
    // opens as before: its pages, its connection, the factory styles.
    void fileWithoutPageStyles()
    {
        // The connected presentation is there: a connection to a missing one opens plain.
        const QString slides = path("Slides.pptx");
        writeBytes(slides, QByteArray("slides"));
        const QString file = styledFile("plain.tnd", { -1, 1 }, 2, slides);
        QVERIFY(!file.isEmpty());
        QByteArray bytes = fileBytes(file);
        const int start = stylesStart(bytes);
        QVERIFY(start < bytes.size());
        writeBytes(file, bytes.left(start));

        Window two;
        two.w.openFile(file);
        QVERIFY(two.messages.isEmpty());
        QCOMPARE(two.w.currentFile, file);
        QCOMPARE(two.doc()->count(), 2);
        QCOMPARE(two.w.connectKind, KvConnectType(2));
        QCOMPARE(two.w.connectedPath, slides);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(two.page(i)->columns[3].cellForRow(2).value, i * 100000.0 + 3 * 1000.0 + 2.25);
        QCOMPARE(TbnTest::pageStyleDifferences(*two.doc(), { -1, -1 }), QStringList());
    }

    // A style block that is damaged, cut, of another kind or version, or that claims
    // more than it may, is passed over: the document opens, without a message, with
    // its pages whole and the factory styles. Only a well-formed block is taken.
    void damagedPageStylesIgnored_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QList<int>>("seeds"); // chosen styles per page; -1 the factory ones

        const QList<int> none{ -1, -1, -1 };
        const QByteArray entries = threeStyleEntries();
        const QByteArray good = styleBlock(stylePayload(3, entries));
        const int tagBytes = streamed(stylesTag).size();
        const int closingBytes = streamed(stylesClosing).size();

        QTest::newRow("well formed") << good << QList<int>{ 0, 1, 2 };
        QTest::newRow("one page named")
            << styleBlock(stylePayload(1, styleEntry(2, TbnTest::chosenStyles(2)))) << QList<int>{ -1, -1, 2 };
        QTest::newRow("no entries") << styleBlock(stylePayload(0, QByteArray())) << none;

        QTest::newRow("cut in the tag") << good.left(10) << none;
        QTest::newRow("cut after the tag") << good.left(tagBytes) << none;
        QTest::newRow("cut in the payload") << good.left(good.size() / 2) << none;
        QTest::newRow("closing tag missing") << good.left(good.size() - closingBytes) << none;
        QTest::newRow("closing tag cut") << good.left(good.size() - 3) << none;
        QTest::newRow("wrong tag") << styleBlock(stylePayload(3, entries), 1, "TabulonPageStyle") << none;
        QTest::newRow("tag of another block") << styleBlock(stylePayload(3, entries), 1, "TabulonCollection")
                                              << none;
        QTest::newRow("null tag") << (TbnTest::hexBytes("FFFFFFFF") + good.mid(tagBytes)) << none;
        QTest::newRow("tag claims 2 GB") << (TbnTest::hexBytes("7FFFFFFE") + good.mid(4)) << none;
        QTest::newRow("wrong closing tag")
            << styleBlock(stylePayload(3, entries), 1, stylesTag, "/TabulonCollection/") << none;
        QTest::newRow("unknown version") << styleBlock(stylePayload(3, entries), 2) << none;
        QTest::newRow("version 0") << styleBlock(stylePayload(3, entries), 0) << none;
        QTest::newRow("huge count") << styleBlock(stylePayload(0x7FFFFFFF, entries)) << none;
        QTest::newRow("negative count") << styleBlock(stylePayload(-1, entries)) << none;
        QTest::newRow("more entries than pages")
            << styleBlock(stylePayload(4, entries + styleEntry(3, TbnTest::chosenStyles(3)))) << none;
        QTest::newRow("fewer entries than counted")
            << styleBlock(stylePayload(3, entries.left(entries.size() / 3 * 2))) << none;
        QTest::newRow("bytes left in the payload") << styleBlock(stylePayload(3, entries + "xy")) << none;
        QTest::newRow("payload claims 2 GB")
            << (streamed(stylesTag) + streamed(quint8(1)) + TbnTest::hexBytes("7FFFFFF0")
                + stylePayload(3, entries) + streamed(stylesClosing))
            << none;
        QTest::newRow("payload claims more than the file holds")
            << (streamed(stylesTag) + streamed(quint8(1)) + streamed(quint32(stylePayload(3, entries).size() + 400))
                + stylePayload(3, entries) + streamed(stylesClosing))
            << none;
        QTest::newRow("page index out of range")
            << styleBlock(stylePayload(1, styleEntry(3, TbnTest::chosenStyles(3)))) << none;
        QTest::newRow("negative page index")
            << styleBlock(stylePayload(1, styleEntry(-1, TbnTest::chosenStyles(3)))) << none;
        QTest::newRow("page indexes out of order")
            << styleBlock(stylePayload(2, styleEntry(1, TbnTest::chosenStyles(1))
                                              + styleEntry(0, TbnTest::chosenStyles(0))))
            << none;
        QTest::newRow("page named twice")
            << styleBlock(stylePayload(2, styleEntry(0, TbnTest::chosenStyles(0))
                                              + styleEntry(0, TbnTest::chosenStyles(1))))
            << none;
        TbnTest::PageStyles longName = TbnTest::chosenStyles(1);
        longName.stemLeafFont.setFamily(QString(300, QLatin1Char('F')));
        QTest::newRow("font family of 300 characters")
            << styleBlock(stylePayload(1, styleEntry(1, longName))) << none;
        QTest::newRow("text behind the toolbar layout") << QByteArray("not a style block at all") << none;
        QTest::newRow("one stray byte") << QByteArray(1, '\x01') << none;
        QTest::newRow("zeros in its place") << QByteArray(64, '\0') << none;
    }
    void damagedPageStylesIgnored()
    {
        QFETCH(QByteArray, block);
        QFETCH(QList<int>, seeds);
        const QString file = damagedThreePageFile([block](QByteArray &b) { b = b.left(stylesStart(b)) + block; },
                                                  "damaged-styles.tnd");
        QVERIFY(!file.isEmpty());

        Window two;
        QByteArray geometry;
        QVERIFY(two.w.loadFile(file, two.doc(), &geometry));
        QVERIFY(!geometry.isEmpty());
        two.w.openFile(file);
        QVERIFY(two.messages.isEmpty());
        QCOMPARE(two.w.currentFile, file);
        QCOMPARE(two.doc()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(two.page(i)->options.title, QStringLiteral("Page %1").arg(i));
            QCOMPARE(two.page(i)->columns[25].cellForRow(2).value, i * 100000.0 + 25 * 1000.0 + 2.25);
        }
        QCOMPARE(TbnTest::pageStyleDifferences(*two.doc(), seeds), QStringList());
    }

    // Merged pages bring their styles; the pages already open keep theirs, also when
    // the merged file has no style block.
    void mergeKeepsPageStyles()
    {
        const QString file = styledFile("merge-styles.tnd", { 1, 2 });
        QVERIFY(!file.isEmpty());
        Window one;
        TbnTest::applyStyles(one.page(0)->options, TbnTest::chosenStyles(9));
        QByteArray geometry;
        QCOMPARE(one.w.mergeGraphicsFromFile(file, &geometry), 2);
        QCOMPARE(TbnTest::pageStyleDifferences(*one.doc(), { 9, 1, 2 }), QStringList());

        const QByteArray bytes = fileBytes(file);
        writeBytes(file, bytes.left(stylesStart(bytes)));
        QCOMPARE(one.w.mergeGraphicsFromFile(file, &geometry), 2);
        QCOMPARE(TbnTest::pageStyleDifferences(*one.doc(), { 9, 1, 2, -1, -1 }), QStringList());

        // Saved again, all five pages keep what they show.
        const QString again = path("merged-again.tnd");
        QVERIFY(one.w.saveFile(again));
        Window two;
        two.w.openFile(again);
        QCOMPARE(TbnTest::pageStyleDifferences(*two.doc(), { 9, 1, 2, -1, -1 }), QStringList());
    }

    // A write that fails is reported; the document keeps its name and its modified
    // state, and an existing file stays whole.
    void writeFailureReported_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "no such folder/doc.tnd";
        QTest::newRow("a folder's name") << "a folder";
        QTest::newRow("read-only folder and file") << "read-only/doc.tnd";
    }
    void writeFailureReported()
    {
        QFETCH(QString, target);
        QDir(folder.path()).mkpath("a folder");
        QDir(folder.path()).mkpath("read-only");
        const QString old = path("read-only/doc.tnd");
        if (!QFile::exists(old))
            writeBytes(old, QByteArray("old document"));
        // A writable file in a folder that allows no new file is written in place: the
        // file is read-only too.
        QFile::setPermissions(old, QFile::ReadOwner);
        QFile::setPermissions(path("read-only"), QFile::ReadOwner | QFile::ExeOwner);
        // As root the permissions hold only while the overriding capabilities are set aside.
        TbnTest::FolderPermissionsHold hold;
        if (target.startsWith("read-only") && (!hold.holds() || TbnTest::FolderPermissionsHold::canMakeFileIn(path("read-only"))))
            QSKIP("the folder is writable for this user");
        Window one;
        one.w.currentFile = QStringLiteral("/earlier.tnd");
        one.doc()->setModified(true);
        QVERIFY(!one.w.saveFile(path(target)));
        QCOMPARE(one.messages.size(), 1);
        QVERIFY2(one.messages.at(0).startsWith(QStringLiteral("Cannot write file %1:\n").arg(path(target))),
                 qPrintable(one.messages.at(0)));
        QCOMPARE(one.w.currentFile, QStringLiteral("/earlier.tnd"));
        QVERIFY(one.doc()->isModified());
        QCOMPARE(fileBytes(old), QByteArray("old document"));
    }

    // A disk that fills up while a document is saved: the save is refused, and the
    // document that was there stays whole.
    void saveCutShortKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("missing"); // bytes short of the new document; -1: half of it
        QTest::newRow("room for half") << -1;
        QTest::newRow("all but the last 3 bytes") << 3;
        QTest::newRow("room for all") << 0;
    }
    void saveCutShortKeepsTheOldFile()
    {
        QFETCH(int, missing);
        const QString file = path(QStringLiteral("cut short %1.tnd").arg(missing));
        Window one;
        QVERIFY(one.w.saveFile(file));
        const QByteArray old = fileBytes(file);
        one.w.currentFile = QStringLiteral("/earlier.tnd");
        one.page(0)->columns[0].title = QString(200, QLatin1Char('m')); // a longer document
        one.doc()->setModified(true);
        const QString other = path(QStringLiteral("whole %1.tnd").arg(missing));
        QVERIFY(one.w.saveFile(other));
        const QByteArray whole = fileBytes(other);
        QVERIFY(whole.size() > old.size());
        one.w.currentFile = QStringLiteral("/earlier.tnd");
        one.doc()->setModified(true);
        one.messages.clear();

        bool saved = false;
        {
            TbnTest::FileSizeLimit limit(missing < 0 ? whole.size() / 2 : whole.size() - missing);
            if (!limit.isSet())
                QSKIP("the file size limit cannot be set");
            saved = one.w.saveFile(file);
        }
        if (missing == 0) {
            QVERIFY(saved);
            QCOMPARE(fileBytes(file), whole);
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(fileBytes(file), old);
        QCOMPARE(one.messages.size(), 1);
        QVERIFY2(one.messages.at(0).startsWith(QStringLiteral("Cannot write file %1:\n").arg(file))
                     && one.messages.at(0).contains(QLatin1String("kept as it was")),
                 qPrintable(one.messages.at(0)));
        QCOMPARE(one.w.currentFile, QStringLiteral("/earlier.tnd"));
        QVERIFY(one.doc()->isModified());
    }

    // An old single-graph file whose options tag is not one of a single-graph document
    // (its tag changed, or the tag's length byte) is refused with the read message, the
    // open document is kept, and nothing is written to the file: no empty page under its
    // name that a Save would write over the data still in it.
    void unknownOldTagRefused_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("tag Tbn2x") << Damage([](QByteArray &b) { b[5] = 'x'; });
        // The length 5 becomes 1: the tag reads as "T".
        QTest::newRow("a bit of the tag's length flipped") << Damage([](QByteArray &b) { b[0] = char(b.at(0) ^ 0x04); });
    }
    void unknownOldTagRefused()
    {
        QFETCH(Damage, damage);
        TbnLegacyBytes raw;
        raw.str("Tbn2a").i32(0);
        raw.column2(0, { { "12", 1 }, { "15", 1 } });
        for (int i = 1; i < 27; ++i)
            raw.column2(i, {});
        QByteArray bytes = raw.bytes;
        damage(bytes);
        const QString file = path("old-damaged.tnd");
        writeBytes(file, bytes);
        refusedAndKept(file);
        QVERIFY(fileBytes(file) == bytes);
    }

    // A document whose pages are whole but whose window layout behind them is cut short
    // or damaged opens with its pages, their data and its current page, without a
    // message; only the stored geometry is lost. Opening it leaves the file as it is.
    void damagedLayoutKeepsThePages_data()
    {
        QTest::addColumn<Damage>("damage");
        const auto afterPages = [](const QByteArray &b) {
            return collectionClosing()(b) + utf16Block(QStringLiteral("/TabulonCollection/")).size();
        };
        QTest::newRow("nothing after the pages") << Damage([afterPages](QByteArray &b) { b.truncate(afterPages(b)); });
        QTest::newRow("geometry cut short") << Damage([afterPages](QByteArray &b) { b.truncate(afterPages(b) + 20); });
        QTest::newRow("window state cut short") << Damage([](QByteArray &b) { b.truncate(stylesStart(b) - 60); });
        QTest::newRow("toolbar layout cut short") << Damage([](QByteArray &b) { b.truncate(stylesStart(b) - 1); });
        QTest::newRow("geometry longer than the file")
            << Damage([afterPages](QByteArray &b) { b.replace(afterPages(b), 4, TbnTest::hexBytes("7FFFFFF0")); });
    }
    void damagedLayoutKeepsThePages()
    {
        QFETCH(Damage, damage);
        const QString file = damagedThreePageFile(damage, "layout-cut.tnd");
        QVERIFY(!file.isEmpty());
        Window probe;
        QByteArray geometry("unchanged");
        QVERIFY(probe.w.loadFile(file, probe.doc(), &geometry));
        QVERIFY(geometry.isEmpty());

        Window one;
        openUnchanged(one, file);
        QVERIFY2(one.messages.isEmpty(), qPrintable(one.messages.join('\n')));
        QCOMPARE(one.doc()->count(), 3);
        QCOMPARE(one.doc()->currentIndex(), 1);
        QCOMPARE(one.w.currentFile, file);
        QVERIFY(!one.doc()->isModified());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(one.page(i)->options.title, QStringLiteral("Page %1").arg(i));
            QCOMPARE(one.page(i)->columns[25].cellForRow(39).value, i * 100000.0 + 25 * 1000.0 + 39.25);
        }
    }

    // A whole document whose collection holds no page (count 0, current index -1, its
    // closing tag), with the window layout behind it as written or with an empty
    // geometry, opens as a document of one new page, without a message and unmodified.
    void wholeDocumentWithoutPages_data()
    {
        QTest::addColumn<bool>("emptyGeometry");
        QTest::newRow("layout as written") << false;
        QTest::newRow("empty geometry") << true;
    }
    void wholeDocumentWithoutPages()
    {
        QFETCH(bool, emptyGeometry);
        Window source;
        const QByteArray layout = emptyGeometry ? TbnTest::hexBytes("FFFFFFFF 00000000 FFFFFFFF")
                                                : streamed(source.w.saveGeometry()) + streamed(qint32(0))
                                                      + streamed(source.w.saveState(0));
        const QByteArray bytes = TbnTest::hexBytes("00000003 03 07 01 00 FFFFFFFF")
                                 + utf16Block(QStringLiteral("TabulonCollection")) + TbnTest::hexBytes("01 00000000 FFFFFFFF")
                                 + utf16Block(QStringLiteral("/TabulonCollection/")) + layout;
        const QString file = path("no-pages.tnd");
        writeBytes(file, bytes);
        Window one;
        openUnchanged(one, file);
        QVERIFY2(one.messages.isEmpty(), qPrintable(one.messages.join('\n')));
        QCOMPARE(one.doc()->count(), 1);
        QCOMPARE(one.doc()->currentIndex(), 0);
        QCOMPARE(one.w.currentFile, file);
        QVERIFY(!one.doc()->isModified());
    }

    // A document whose connect kind is none the program makes, or whose office document
    // is not there, opens as a plain, unconnected document: nothing saves it until the
    // user does. A connection to an office document that is there stays.
    void connectionThatCannotBeMadeOpensPlain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("connected"); // "office" for a document that exists
        QTest::addColumn<int>("opensAs");
        QTest::newRow("kind 8, no path") << 8 << QString() << 0;
        QTest::newRow("kind 255, no path") << 255 << QString() << 0;
        QTest::newRow("kind 200, a path") << 200 << QStringLiteral("office") << 0;
        QTest::newRow("Word, document missing") << 1 << QStringLiteral("/nowhere/Lesson.docx") << 0;
        QTest::newRow("other file, no path") << 5 << QString() << 0;
        QTest::newRow("Word, document there") << 1 << QStringLiteral("office") << 1;
    }
    void connectionThatCannotBeMadeOpensPlain()
    {
        QFETCH(int, kind);
        QFETCH(QString, connected);
        QFETCH(int, opensAs);
        if (connected == QLatin1String("office")) {
            connected = path("Lesson.docx");
            writeBytes(connected, QByteArray("office document"));
        }
        const QString file = styledFile("connected-kind.tnd", { -1, 0 }, KvConnectType(kind), connected);
        QVERIFY(!file.isEmpty());
        Window one;
        if (opensAs == 0)
            openUnchanged(one, file);
        else
            one.w.openFile(file);
        QVERIFY(one.messages.isEmpty());
        QCOMPARE(one.doc()->count(), 2);
        QCOMPARE(int(one.w.connectKind), opensAs);
        if (opensAs == 0) {
            QVERIFY(!one.w.autoSaveOnChange);
            QVERIFY(!one.doc()->isModified());
        }
    }

    // A document written where the decimal point is a comma and the formula separator
    // ";" reads the same where they are "." and ",": the formula column computes what it
    // computed there at the first edit, and the scale set by hand shows its numbers.
    // Without the writer's mark (every file of an earlier release) the texts are read as
    // they always were.
    void foreignSeparatorsReadAlike_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("written under a decimal comma") << true;
        QTest::newRow("no mark, as before") << false;
    }
    void foreignSeparatorsReadAlike()
    {
        QFETCH(bool, marked);
        if (tbnFormulaSeparators().decimalPoint != QLatin1Char('.'))
            QSKIP("the test runs where the decimal point is \".\"");
        const QString file = path("komma.tnd");
        TbnForeign::writeDocument(file, TbnForeign::commaMachine(), marked);
        TbnForeign::readDocument(file, TbnForeign::commaMachine(), TbnForeign::pointMachine(), marked);
    }

    // The file records the separators it was written with behind the pages' styles.
    void numberFormBlockLayout()
    {
        Window one;
        const QString file = path("number-form.tnd");
        QVERIFY(one.w.saveFile(file));
        const QByteArray bytes = fileBytes(file);
        const TbnFormulaSeparators &here = tbnFormulaSeparators();
        const QByteArray block = utf16Block(QStringLiteral("TabulonNumberForm")) + TbnTest::hexBytes("01")
                                 + utf16Block(QString(here.decimalPoint) + here.listSeparator)
                                 + utf16Block(QStringLiteral("/TabulonNumberForm/"));
        QCOMPARE(TbnTest::toHex(bytes.right(block.size())), TbnTest::toHex(block));
    }

    // Save onto a file that may be written in a folder that allows no new file (a
    // shared class folder) writes the file in place; a new name there, or a file that
    // may not be written either, is refused with the folder named. As root the folder's
    // permissions hold only while the thread's overriding capabilities are set aside.
    void saveInFolderWithoutNewFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("writable file") << "class list.tnd" << true;
        QTest::newRow("new name") << "new list.tnd" << false;
        QTest::newRow("read-only file") << "locked list.tnd" << false;
    }
    void saveInFolderWithoutNewFiles()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        const QString shared = path("shared class folder");
        QVERIFY(QDir().mkpath(shared));
        const QString file = shared + QLatin1Char('/') + target;
        QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(file);
        if (target != QLatin1String("new list.tnd"))
            writeBytes(file, QByteArray("old document"));
        if (target == QLatin1String("locked list.tnd"))
            QFile::setPermissions(file, QFile::ReadOwner);
        QFile::setPermissions(shared, QFile::ReadOwner | QFile::ExeOwner);

        bool saved = false;
        QStringList messages;
        {
            TbnTest::FolderPermissionsHold hold;
            if (!hold.holds() || TbnTest::FolderPermissionsHold::canMakeFileIn(shared)) {
                QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("a folder without write permission does not stop this process from making files in it");
            }
            Window one;
            fillPage(one.page(0), 3, 5);
            one.doc()->setModified(true);
            saved = one.w.saveFile(file);
            messages = one.messages;
            if (saved) {
                QCOMPARE(one.w.currentFile, file);
                QVERIFY(!one.doc()->isModified());
            }
        }
        QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(saved, written);
        if (written) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(QDir(shared).entryList(QDir::Files), QStringList{ target });
            Window two;
            two.w.openFile(file);
            QVERIFY(two.messages.isEmpty());
            QCOMPARE(two.page(0)->options.title, QStringLiteral("Page 3"));
            QCOMPARE(two.page(0)->columns[2].cellForRow(4).value, 3 * 100000.0 + 2 * 1000.0 + 4.25);
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.at(0).startsWith(QStringLiteral("Cannot write file %1:\n").arg(file)),
                 qPrintable(messages.at(0)));
        if (target == QLatin1String("new list.tnd")) {
            QVERIFY2(messages.at(0).contains(QStringLiteral("does not allow new files")), qPrintable(messages.at(0)));
            QVERIFY(!QFileInfo::exists(file));
        } else {
            QCOMPARE(fileBytes(file), QByteArray("old document"));
        }
    }

    // A document whose formula columns read their own values (C = C + 1 on the first
    // page, H = I + 1 and I = H * 2 on the third) opens with the values stored, says once
    // which pages hold such circles, and its circles are not recalculated at the edits
    // that follow; a formula column outside the circles follows its data. Merged, the
    // file's pages are told by their places in the document they join.
    void circleOpensWithStoredValues()
    {
        QString file;
        {
            Window source;
            source.w.newGraphic();
            source.w.newGraphic();
            const auto setColumn = [](TabulonColumn3 &col, const QStringList &texts, const QString &formula) {
                for (int r = 0; r < texts.size(); ++r)
                    col.setText(r, texts.at(r));
                if (!formula.isEmpty()) {
                    col.setUserType(TbnColumnFormula);
                    col.formula = formula;
                }
            };
            setColumn(source.page(0)->columns[0], { "1", "2", "3" }, QString());
            setColumn(source.page(0)->columns[2], { "1", "2", "3" }, QStringLiteral("C+1"));
            setColumn(source.page(0)->columns[3], { "2", "4", "6" }, QStringLiteral("A*2"));
            setColumn(source.page(2)->columns[7], { "5", "6", "7" }, QStringLiteral("I+1"));
            setColumn(source.page(2)->columns[8], { "8", "9", "10" }, QStringLiteral("H*2"));
            source.doc()->setCurrentIndex(0);
            file = path(QStringLiteral("circles.tnd"));
            QVERIFY(source.w.saveFile(file));
        }
        const auto texts = [](TabulonColumn3 &col) {
            return QStringList{ col.cellForRow(0).text, col.cellForRow(1).text, col.cellForRow(2).text };
        };
        Window one;
        openUnchanged(one, file);
        QCOMPARE(one.doc()->count(), 3);
        QCOMPARE(one.messages.size(), 1);
        const QString message = one.messages.constFirst();
        QVERIFY2(message.contains(QStringLiteral("Page 1: C reads C\nPage 3: H reads I, I reads H")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("keep the values stored with the document")), qPrintable(message));
        TbnDataTable *table = one.w.panes()->dataTable();
        QCOMPARE(one.doc()->currentGraphic(), static_cast<KvGraphicBase *>(one.doc()->pageAt(0)));
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(texts(one.page(0)->columns[2]), QStringList({ "1", "2", "3" }));
            TbnTest::typeInto(table, round, 0, QStringLiteral("10"));
        }
        QCOMPARE(texts(one.page(0)->columns[2]), QStringList({ "1", "2", "3" }));
        QCOMPARE(texts(one.page(0)->columns[3]), QStringList({ "20", "20", "6" }));
        one.doc()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(texts(one.page(2)->columns[7]), QStringList({ "5", "6", "7" }));
            QCOMPARE(texts(one.page(2)->columns[8]), QStringList({ "8", "9", "10" }));
            TbnTest::typeInto(table, round, 0, QStringLiteral("10"));
        }
        QCOMPARE(one.messages.size(), 1);

        one.w.mergeFile(file, false);
        QCOMPARE(one.doc()->count(), 6);
        QCOMPARE(one.messages.size(), 2);
        QVERIFY2(one.messages.constLast().contains(QStringLiteral("Page 4: C reads C\nPage 6: H reads I, I reads H")),
                 qPrintable(one.messages.constLast()));
        QVERIFY2(!one.messages.constLast().contains(QStringLiteral("Page 1")), qPrintable(one.messages.constLast()));
    }

    void cleanupTestCase()
    {
        QFile::setPermissions(path("read-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_MAIN(TstDocumentFile)
#include "tst_documentfile.moc"
