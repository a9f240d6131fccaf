#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvoptiondataset.h"
#include "kvgraphiccollection.h"
#include "kvsettings.h"
#include "tabulonwidget.h"
#include "tbnmainwidget.h"
#include "tabulon3.h"
#include "tbndialogresponder.h"
#include "tbnfilesizelimit.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScopedPointer>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

namespace {

using Window = TbnTest::StartedWindow;
using TbnTest::fileBytes;

// How many white rows or columns the picture has at each side: left, top, right, bottom.
QList<int> whiteMargins(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto whiteColumn = [&image](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        return true;
    };
    const auto whiteRow = [&image](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        return true;
    };
    int left = 0, top = 0, right = 0, bottom = 0;
    while (left < image.width() && whiteColumn(left))
        ++left;
    while (top < image.height() && whiteRow(top))
        ++top;
    while (right < image.width() && whiteColumn(image.width() - 1 - right))
        ++right;
    while (bottom < image.height() && whiteRow(image.height() - 1 - bottom))
        ++bottom;
    return {left, top, right, bottom};
}

// Whether the picture's top-left pixel, outside the plane, shows the background.
QRgb corner(const QString &fileName)
{
    QImage image(fileName);
    return image.isNull() ? 0x12345678u : image.pixel(0, 0);
}

// Seven values typed into column A, drawn by Quick Graph.
void graphOfTypedValues(TbnTest::AnsweredWindow &one)
{
    const QStringList values = {"2", "3", "3", "5", "5", "5", "8"};
    for (int row = 0; row < values.size(); ++row)
        TbnTest::typeInto(one.table(), row, 0, values.at(row));
    one.table()->setContextCell(0, 0);
    one.table()->quickGraph();
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void init() { TbnTest::clearSettings(); }
    void cleanup() { KvDialogSeam::reset(); }

    void backgroundByFormat_data();
    void backgroundByFormat();
    void sizeFollowsTheExportResolution();
    void cancelledDialogWritesNothing();
    void unwritableTargetIsReportedAndLeavesNoFile();
    void tooLargePictureIsRefusedWithItsSize();
    void connectedDocumentIsSavedFirst();
    void svgHoldsThePage();
    void copyIsCroppedAsExported_data();
    void copyIsCroppedAsExported();
    void pictureWithThePaneShut_data();
    void pictureWithThePaneShut();
    void printTransform_data();
    void printTransform();
    void printsToPdf();
    void printCutShortKeepsTheOldPdf_data();
    void printCutShortKeepsTheOldPdf();
};

void TestPictureExport::backgroundByFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("transparentPNG");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("PNG, transparent on") << "PNG" << true << true;
    QTest::newRow("PNG, transparent off") << "PNG" << false << false;
    QTest::newRow("JPG") << "JPG" << true << false;
    QTest::newRow("BMP") << "BMP" << true << false;
    QTest::newRow("TIF") << "TIF" << true << false;
}

void TestPictureExport::backgroundByFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, transparentPNG);
    QFETCH(bool, transparent);
    QTemporaryDir folder;
    Window one;
    one.w.graphicCollection()->setTransparentPNG(transparentPNG);
    TbnTest::DialogResponder answers;
    const QString name = folder.filePath(QStringLiteral("marks.") + format.toLower());
    answers.setSaveFileAnswer(name);
    QString caption;
    QString filter;
    KvDialogSeam::setSaveFileHook([&](const QString &c, const QString &, const QString &f) {
        caption = c;
        filter = f;
        return name;
    });
    QVERIFY(one.w.exportPicture(format));
    QCOMPARE(caption, QStringLiteral("Save as ") + format);
    QVERIFY2(filter.endsWith(QStringLiteral("(*.") + format.toLower() + QLatin1Char(')')),
             qPrintable(filter));
    const QRgb pixel = corner(name);
    if (transparent) {
        QCOMPARE(qAlpha(pixel), 0);
    } else {
        // JPG may blur white by a step or two.
        QCOMPARE(qAlpha(pixel), 255);
        QVERIFY2(qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250,
                 qPrintable(QString::number(pixel, 16)));
    }
    QCOMPARE(KvSettings().value(QStringLiteral("lastDirectory")).toString(),
             QFileInfo(name).absolutePath());
    QCOMPARE(answers.messages().size(), 0);
}

void TestPictureExport::sizeFollowsTheExportResolution()
{
    QTemporaryDir folder;
    Window one;
    KvGraphicCollection *pages = one.w.graphicCollection();
    TbnTest::DialogResponder answers;
    QSize sizes[2];
    const int resolutions[2] = {150, 300};
    for (int i = 0; i < 2; ++i) {
        pages->setExportResolution(resolutions[i]);
        const QString name = folder.filePath(QStringLiteral("page%1.png").arg(i));
        answers.setSaveFileAnswer(name);
        QVERIFY(one.w.exportPicture(QStringLiteral("PNG")));
        sizes[i] = QImage(name).size();
    }
    // Twice the resolution, twice the drawing each way; the crop margin around it is
    // in pixels at every resolution. Glyphs rasterise a little apart at the two
    // resolutions, which moves the crop by a few pixels (1% allowed).
    const int m = pages->cropMargin();
    QVERIFY(sizes[0].width() > 100);
    QVERIFY2(qAbs((sizes[1].width() - 2 * m) - 2 * (sizes[0].width() - 2 * m)) <= sizes[1].width() / 100,
             qPrintable(QStringLiteral("%1 %2").arg(sizes[0].width()).arg(sizes[1].width())));
    QVERIFY2(qAbs((sizes[1].height() - 2 * m) - 2 * (sizes[0].height() - 2 * m)) <= sizes[1].height() / 100,
             qPrintable(QStringLiteral("%1 %2").arg(sizes[0].height()).arg(sizes[1].height())));
}

void TestPictureExport::cancelledDialogWritesNothing()
{
    QTemporaryDir folder;
    Window one;
    KvSettings().setValue(QStringLiteral("lastDirectory"), folder.path());
    one.w.currentFile = folder.filePath(QStringLiteral("linked.tnd"));
    one.w.autoSaveOnChange = true;
    TbnTest::DialogResponder answers; // the file dialog answers "" (cancelled)
    QVERIFY(!one.w.exportPicture(QStringLiteral("BMP")));
    QVERIFY(!one.w.fileSaveAsSVG());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(KvSettings().value(QStringLiteral("lastDirectory")).toString(), folder.path());
}

void TestPictureExport::unwritableTargetIsReportedAndLeavesNoFile()
{
    QTemporaryDir folder;
    Window one;
    TbnTest::DialogResponder answers;
    // A folder in the way of the file name, and a folder that does not exist.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("taken.png")));
    QVERIFY(!one.w.exportPicture(QStringLiteral("PNG")));
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("missing/page.svg")));
    QVERIFY(!one.w.fileSaveAsSVG());
    QCOMPARE(answers.messages().size(), 2);
    for (const QString &text : answers.messages())
        QVERIFY2(text.contains(QStringLiteral("could not be written")) && !text.endsWith('\n'),
                 qPrintable(text));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The smallest zoom and the highest export resolution the settings allow ask for a
// picture of tens of thousands of pixels a side: the user reads its size.
void TestPictureExport::tooLargePictureIsRefusedWithItsSize()
{
    QTemporaryDir folder;
    Window one;
    KvGraphicCollection *pages = one.w.graphicCollection();
    pages->setZoom(0.1);
    pages->setExportResolution(1200);
    TbnTest::DialogResponder answers;
    const QString name = folder.filePath(QStringLiteral("page.png"));
    answers.setSaveFileAnswer(name);
    QVERIFY(!one.w.exportPicture(QStringLiteral("PNG")));
    const QRect page = pages->currentGraphic()->pageRect();
    const double scale = 1200.0 / effectiveScreenDpi();
    QVERIFY(page.width() * scale > 32767);
    const QString size = QStringLiteral("%1 x %2 pixels")
                             .arg(int(page.width() * scale)).arg(int(page.height() * scale));
    QCOMPARE(answers.messages().size(), 1);
    QVERIFY2(answers.messages().at(0).contains(size), qPrintable(answers.messages().at(0)));
    QVERIFY(!QFileInfo::exists(name));
}

void TestPictureExport::connectedDocumentIsSavedFirst()
{
    QTemporaryDir folder;
    Window one;
    TbnTest::DialogResponder answers;
    one.w.autoSaveOnChange = true;
    one.w.currentFile = folder.filePath(QStringLiteral("linked.tnd"));
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("linked.jpg")));
    QVERIFY(one.w.exportPicture(QStringLiteral("JPG")));
    QVERIFY(QFileInfo(one.w.currentFile).size() > 0);
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("linked.jpg"))));

    // A save that fails stops the export: no picture of a document that was not kept.
    one.w.currentFile = folder.filePath(QStringLiteral("gone/linked.tnd"));
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("second.png")));
    QVERIFY(!one.w.exportPicture(QStringLiteral("PNG")));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("second.png"))));
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("second.svg")));
    QVERIFY(!one.w.fileSaveAsSVG());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("second.svg"))));
}

void TestPictureExport::svgHoldsThePage()
{
    QTemporaryDir folder;
    Window one;
    TbnTest::DialogResponder answers;
    // A name typed without its suffix gets it.
    answers.setSaveFileAnswer(folder.filePath(QStringLiteral("page")));
    QVERIFY(one.w.fileSaveAsSVG());
    const QString name = folder.filePath(QStringLiteral("page.svg"));
    QSvgRenderer renderer(name);
    QVERIFY(renderer.isValid());
    const QRect page = one.w.graphicCollection()->currentGraphic()->pageRect();
    QCOMPARE(renderer.viewBox(), page);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.count("<path") + svg.count("<polyline") + svg.count("<text") > 5);
}

void TestPictureExport::copyIsCroppedAsExported_data()
{
    QTest::addColumn<int>("graphType");
    QTest::newRow("histogram") << int(TbnGraphType::histogram);
    QTest::newRow("pie") << int(TbnGraphType::pieGraph);
}

// The picture the Copy command puts on the clipboard, outside the tables, is the page
// cropped to its drawing with the crop margin of white around it, as the exported PNG
// is: at the same resolution the two are the same size.
void TestPictureExport::copyIsCroppedAsExported()
{
    QFETCH(int, graphType);
    QTemporaryDir folder;
    TbnTest::AnsweredWindow one;
    graphOfTypedValues(one);
    one.current()->document()->options.dataSets[0].graphType = graphType;
    one.current()->updateAll();
    KvGraphicCollection *pages = one.w.graphicCollection();
    pages->setCopyResolution(300);
    pages->setExportResolution(300);
    pages->setTransparentPNG(false);
    const int margin = pages->cropMargin();
    QCOMPARE(margin, 5);

    const QString name = folder.filePath(QStringLiteral("page.png"));
    one.answers.setSaveFileAnswer(name);
    QVERIFY(one.w.exportPicture(QStringLiteral("PNG")));
    const QImage exported(name);
    QVERIFY(!exported.isNull());
    // The margin, or less where the drawing comes nearer than that to the page's edge.
    const QList<int> margins = whiteMargins(exported);
    for (int side : margins)
        QVERIFY2(side <= margin, qPrintable(QString::number(side)));
    QVERIFY(std::count(margins.cbegin(), margins.cend(), margin) >= 2);

    QApplication::clipboard()->clear();
    one.w.editCopy();
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    QCOMPARE(copied.size(), exported.size());
    // White behind the drawing, and the same margin of it at each side.
    QCOMPARE(QColor(copied.pixel(0, 0)).name(), QStringLiteral("#ffffff"));
    QCOMPARE(whiteMargins(copied), margins);
}

void TestPictureExport::pictureWithThePaneShut_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("print") << "print";
    QTest::newRow("PNG export") << "PNG";
    QTest::newRow("SVG export") << "SVG";
    QTest::newRow("copied picture") << "copy";
}

// The graph pane dragged shut leaves the page no room on screen: it is printed, exported
// and copied whole all the same, as it was drawn while the pane was open.
void TestPictureExport::pictureWithThePaneShut()
{
    QFETCH(QString, command);
    QTemporaryDir folder;
    TbnTest::AnsweredWindow one;
    graphOfTypedValues(one);
    one.w.graphicCollection()->setTransparentPNG(false);
    one.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&one.w));
    TabulonWidget *page = one.current();
    QTRY_VERIFY(KvGraphicBase::hasRoom(page->size()));

    int n = 0;
    const auto picture = [&]() -> QImage {
        const QString name = folder.filePath(QStringLiteral("page%1.").arg(++n) + command.toLower());
        one.answers.setSaveFileAnswer(name);
        if (command == QLatin1String("print")) {
            // An A4 sheet at 50 dots per inch.
            QImage sheet(413, 585, QImage::Format_RGB32);
            sheet.fill(Qt::white);
            QPainter painter(&sheet);
            if (!KvMainWindow::drawOnSheet(&painter, page, sheet.rect(), sheet.rect()))
                return QImage();
            return sheet;
        }
        if (command == QLatin1String("PNG"))
            return one.w.exportPicture(command) ? QImage(name) : QImage();
        if (command == QLatin1String("SVG")) {
            QSvgRenderer svg;
            if (!one.w.fileSaveAsSVG() || !svg.load(name) || svg.defaultSize().isEmpty())
                return QImage();
            QImage drawn(svg.defaultSize(), QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            svg.render(&painter);
            return drawn;
        }
        // The picture the copy puts on the clipboard (the shown window's Copy goes to the
        // data table the values were typed into).
        KvGraphicCollection *pages = one.w.graphicCollection();
        const QScopedPointer<QImage> copied(pages->currentImage(pages->copyResolution(), true, true));
        return copied ? *copied : QImage();
    };
    const QImage open = picture();
    QVERIFY(!open.isNull());
    const QList<int> openMargins = whiteMargins(open);
    QVERIFY(openMargins.at(0) < open.width() / 2); // the graph is drawn

    TbnRightHandPane *right = one.w.panes()->rightHandPane();
    right->setSizes({right->height(), 0});
    QTRY_VERIFY(!KvGraphicBase::hasRoom(page->size()));
    const QImage shut = picture();
    QVERIFY(!shut.isNull());
    QCOMPARE(shut.size(), open.size());
    // The same drawing: the page is shown through the widget while it has room, and its
    // background may show a pixel beside the drawing.
    const QList<int> shutMargins = whiteMargins(shut);
    for (int side = 0; side < 4; ++side)
        QVERIFY2(qAbs(shutMargins.at(side) - openMargins.at(side)) <= 2,
                 qPrintable(QStringLiteral("side %1: %2 shut, %3 open")
                                .arg(side).arg(shutMargins.at(side)).arg(openMargins.at(side))));
    QCOMPARE(one.answers.messages(), QStringList());
}

void TestPictureExport::printTransform_data()
{
    QTest::addColumn<QRect>("pageRect");
    QTest::addColumn<QRect>("paperRect");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QRectF>("drawn");
    // A printable area of 800 x 1000 whose paper starts at (10, 20).
    // Wide: s = min(800/400, 1000/200) = 2; centre (410, 520); 800 x 400 from (10, 320).
    QTest::newRow("wide page, limited by the width")
        << QRect(0, 0, 800, 1000) << QRect(10, 20, 840, 1060) << QSize(400, 200)
        << QRectF(10, 320, 800, 400);
    // Tall: s = min(800/100, 1000/400) = 2.5; 250 x 1000 from (410 - 125, 520 - 500).
    QTest::newRow("tall page, limited by the height")
        << QRect(0, 0, 800, 1000) << QRect(10, 20, 840, 1060) << QSize(100, 400)
        << QRectF(285, 20, 250, 1000);
    // Odd sizes: the halves are whole numbers (801/2 = 400, 201/2 = 100, 101/2 = 50).
    // s = 801/201 = 3.985075; left 400 - 100 s = 1.4925; top 500 - 50 s = 300.7463.
    QTest::newRow("odd sizes, whole halves")
        << QRect(0, 0, 801, 1001) << QRect(0, 0, 801, 1001) << QSize(201, 101)
        << QRectF(1.4925, 300.7463, 801, 402.4925);
}

void TestPictureExport::printTransform()
{
    QFETCH(QRect, pageRect);
    QFETCH(QRect, paperRect);
    QFETCH(QSize, widget);
    QFETCH(QRectF, drawn);
    const QTransform t = KvMainWindow::printTransform(pageRect, paperRect, widget);
    const QRectF mapped = t.mapRect(QRectF(QPointF(0, 0), QSizeF(widget)));
    QVERIFY2(qAbs(mapped.left() - drawn.left()) < 0.01 && qAbs(mapped.top() - drawn.top()) < 0.01
                 && qAbs(mapped.width() - drawn.width()) < 0.01
                 && qAbs(mapped.height() - drawn.height()) < 0.01,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(mapped.left()).arg(mapped.top())
                            .arg(mapped.width()).arg(mapped.height())));
}

void TestPictureExport::printsToPdf()
{
    QTemporaryDir folder;
    Window one;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString name = folder.filePath(QStringLiteral("page.pdf"));
    printer.setOutputFileName(name);
    printer.setPageSize(QPageSize(QPageSize::A4));
    one.w.printPage(&printer);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // An A4 sheet: 595 x 842 points.
    QVERIFY(pdf.contains("/MediaBox [0 0 595.000000 842.000000]"));

    // A cancelled print dialog prints nothing (the responder rejects every dialog).
    TbnTest::DialogResponder answers;
    one.w.printAct->trigger();
    QCOMPARE(answers.dialogsRun(), 1);
}

void TestPictureExport::printCutShortKeepsTheOldPdf_data()
{
    QTest::addColumn<int>("missing"); // bytes short of the new file; -1: room for half
    QTest::newRow("room for half") << -1;
    QTest::newRow("all but the last 3 bytes") << 3;
    QTest::newRow("room for all") << 0;
}

// Printing to a PDF file on a disk that fills up: the file is written whole, or the user
// reads why not and the file that was there stays as it was.
void TestPictureExport::printCutShortKeepsTheOldPdf()
{
    QFETCH(int, missing);
    QTemporaryDir folder;
    Window one;
    const QString name = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setOutputFileName(name);
    TbnTest::DialogResponder answers;
    QVERIFY(one.w.printPage(&printer));
    const QByteArray old = fileBytes(name);
    QVERIFY(old.contains("/MediaBox [0 0 420.000000 595.000000]")); // A5 in points
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString other = folder.filePath(QStringLiteral("whole.pdf"));
    printer.setOutputFileName(other);
    QVERIFY(one.w.printPage(&printer));
    const qint64 whole = QFileInfo(other).size();
    QVERIFY(QFile::remove(other));
    QCOMPARE(answers.messages().size(), 0);

    printer.setOutputFileName(name);
    // What the folder holds while the user reads the message.
    QStringList messages;
    QStringList filesMeanwhile;
    KvDialogSeam::setMessageHook([&](QMessageBox::Icon, const QString &, const QString &text,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        messages << text;
        filesMeanwhile = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        return QMessageBox::Ok;
    });
    bool printed = false;
    {
        TbnTest::FileSizeLimit limit(missing < 0 ? whole / 2 : whole - missing);
        if (!limit.isSet())
            QSKIP("the file size limit cannot be set");
        printed = one.w.printPage(&printer);
    }
    QCOMPARE(printer.outputFileName(), name);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
    const QByteArray now = fileBytes(name);
    if (missing == 0) {
        QVERIFY2(printed, qPrintable(messages.join('\n')));
        QCOMPARE(messages.size(), 0);
        QCOMPARE(now.size(), whole);
        QVERIFY(now.contains("/MediaBox [0 0 595.000000 842.000000]"));
        QVERIFY(now.trimmed().endsWith("%%EOF"));
        return;
    }
    QVERIFY(!printed);
    QCOMPARE(now, old);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(filesMeanwhile, QStringList{"page.pdf"});
    const QString message = messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("The page could not be printed to %1:\n").arg(name))
                 && message.endsWith(QLatin1String("Any earlier file of that name is kept as it was.")),
             qPrintable(message));
}

QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
