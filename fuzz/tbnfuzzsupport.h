#ifndef TBNFUZZSUPPORT_H
#define TBNFUZZSUPPORT_H

// Shared by the fuzz targets: the reading of collection blocks as the document file does
// it, seed documents (pages with data in columns) written through the program's own
// writers, a page drawn with given options, and the pacing of the slow checks.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <QRect>
#include <QVector>

#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"

namespace TbnFuzz {

// Whether this input also takes a target's slow checks (drawing what was read, writing it
// back, comparing with another reader): every n-th input, n from TBN_FUZZ_SLOW_EVERY (64
// when unset; 1 checks every input). The first input always does, so that an input run
// alone (a crash reproduced) takes every check.
inline bool slowChecksNow()
{
    static const long every = [] {
        bool ok = false;
        const long n = qEnvironmentVariable("TBN_FUZZ_SLOW_EVERY").toLong(&ok);
        return ok && n > 0 ? n : 64;
    }();
    static long count = 0;
    return count++ % every == 0;
}

// A private folder for the files a target hands to readers that take a file, in memory
// (/dev/shm) where there is such a place. Made once, kept to the end.
inline QString memoryFolder()
{
    static QTemporaryDir *folder = [] {
        const QString shm = QStringLiteral("/dev/shm");
        if (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable())
            return new QTemporaryDir(shm + QStringLiteral("/tbn-fuzz-XXXXXX"));
        return new QTemporaryDir;
    }();
    return folder->path();
}

// Reads the bytes as a collection block from a seekable device (an old single-graph
// document is read from the device's start); returns the stream's status.
inline QDataStream::Status readCollection(const uint8_t *data, size_t size,
                                          TabulonCollection &collection)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_6);
    in >> collection;
    return in.status();
}

// A page with three columns of data and its first series drawn as the given type;
// variant 1 sets a manual axis, a log scale, a title, a legend and quick statistics,
// variant 2 takes large values.
inline TabulonWidget *seedPage(int graphType, int variant)
{
    auto *page = new TabulonWidget(true, true, 1.0);
    TabulonData3 &doc = *page->document();
    const double a[] = { 3, 5, 5, 6, 7, 8, 8, 8, 9, 12, 13, 15 };
    const double b[] = { 1.5, 2, 2.5, 4, 3.5, 5, 6, 6.5, 7, 9, 8.5, 11 };
    const double c[] = { 1, 2, 1, 3, 2, 1, 4, 2, 1, 1, 2, 3 };
    for (int r = 0; r < 12; ++r) {
        doc.columns[0].setValue(r + 1, a[r] * (variant == 2 ? 1e6 : 1.0));
        doc.columns[1].setValue(r + 1, b[r]);
        doc.columns[2].setValue(r + 1, c[r]);
    }
    KvOptionDataSet &ds = doc.options.dataSets[0];
    ds.graphType = graphType;
    ds.columns[0] = 0;
    ds.columns[1] = 1;
    ds.columns[2] = 2;
    if (variant == 1) {
        KvOptionPlane5 &plane = doc.options.plane;
        plane.xAxis.AutoMin = plane.xAxis.AutoMax = false;
        plane.xAxis.Min = QStringLiteral("-2");
        plane.xAxis.Max = QStringLiteral("20");
        plane.xAxis.AutoMajor = false;
        plane.xAxis.Major = QStringLiteral("2");
        plane.yAxis.LogScale = true;
        doc.options.quickStats[1] = true;
        doc.options.title = QStringLiteral("Heights");
        doc.options.General_ShowLegend = true;
    }
    return page;
}

// The page block as the page's writer lays it out, but with an empty record for the
// row-number column: the reader rebuilds that column whatever its record holds, and
// its 10000 cells would make every seed some hundred kilobytes.
inline void writeSmallPage(QDataStream &out, const TabulonData3 &doc)
{
    out << TabulonWidget::Tag << TabulonWidget::Version;
    KvOptionTabulon3 options(doc.options);
    options.writeStream(out);
    for (int c = 0; c < TabulonData3::LetterColumns; ++c)
        out << doc.columns[c];
    out << TabulonColumn3();
    out << QRect(0, 0, 400, 300) << (QLatin1Char('/') + TabulonWidget::Tag + QLatin1Char('/'));
}

// A collection block of one seed page (two for variant 2), in the collection's layout.
inline void writeSmallCollection(QDataStream &out, int graphType, int variant)
{
    QVector<TabulonWidget *> pages{ seedPage(graphType, variant) };
    if (variant == 2)
        pages.append(seedPage(graphType % 25 + 1, 1));
    out << TabulonCollection::Tag << TabulonCollection::Version << qint32(pages.size());
    for (TabulonWidget *page : pages)
        writeSmallPage(out, *page->document());
    out << qint32(0) << (QLatin1Char('/') + TabulonCollection::Tag + QLatin1Char('/'));
    qDeleteAll(pages);
}

// Draws a page with data and the given options as the window shows a page: painted at
// two zooms and as a thumbnail. The page is made once (needs a QApplication); a series
// without columns is given the page's first columns, so that something is drawn.
inline void drawWithOptions(const KvOptionTabulon3 &options)
{
    static TabulonWidget *page = [] {
        TabulonWidget *p = seedPage(TbnGraphType::scattergraph, 0);
        p->resize(400, 300);
        return p;
    }();
    TabulonData3 &doc = *page->document();
    doc.options = options;
    KvOptionDataSet &ds = doc.options.dataSets[0];
    if (!ds.hasRequiredColumns()) {
        ds.columns[0] = 0;
        ds.columns[1] = 1;
        ds.columns[2] = 2;
    }
    doc.fixColumnTypes();
    page->updateAll();
    // The images are made once and cleared for each drawing: a new image is memory the
    // sanitizer maps, and touching it page by page cost more than the drawing.
    static QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (double zoom : {1.0, 2.5}) {
        page->setZoom(zoom);
        image.fill(Qt::white);
        static_cast<QWidget *>(page)->render(&image);
    }
    static QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    page->paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
}

} // namespace TbnFuzz

#endif
