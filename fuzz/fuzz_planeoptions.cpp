// Any bytes as a plane options block, as the old raw plane record and through the
// small readers of old records: nothing crashes, hangs or leaves a field out of bounds.
// On every n-th input (see TbnFuzz::slowChecksNow) the planes read are drawn on a page
// with data, as a user opening the file would see them: run with a time limit per input
// (-timeout=10), so that a pen or a range that makes drawing hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>

#include "kvlegacystream.h"
#include "kvoptionplane5.h"
#include "tbnfuzzsupport.h"

static void check(bool ok)
{
    if (!ok)
        abort();
}

static void checkBounds(const KvOptionPlane5 &p)
{
    check(p.grid.PolarRays >= 0 && p.grid.PolarRays <= 72);
    check(p.grid.MajorDotSize >= 0 && p.grid.MajorDotSize <= 15);
    check(p.xAxis.ArrowSize >= 0 && p.xAxis.ArrowSize <= 30);
    check(p.yAxis.AxisType >= 0 && p.yAxis.AxisType <= 6);
    check(p.KeyZoomRatio >= 1.01 && p.KeyZoomRatio <= 10);
}

static void drawPlane(const KvOptionPlane5 &plane)
{
    static const KvOptionTabulon3 pristine = [] {
        KvOptionTabulon3 o;
        o.resetToDefaults();
        return o;
    }();
    KvOptionTabulon3 options(pristine);
    options.plane = plane;
    options.plane.ShowOriginStyle = qMax(plane.ShowOriginStyle, 1);
    TbnFuzz::drawWithOptions(options);
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv); // kept to the end: pages are widgets
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const bool draw = TbnFuzz::slowChecksNow();

    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Plane"));
        in >> p;
        checkBounds(p);
    }
    {
        // The same bytes behind a valid tag, so that the fuzzer reaches the fields.
        QByteArray framed;
        {
            QDataStream out(&framed, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_6);
            out << KvOptionPlane5::StreamTag;
        }
        framed += bytes;
        QDataStream in(framed);
        in.setVersion(QDataStream::Qt_4_6);
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Plane"));
        in >> p;
        checkBounds(p);
        if (draw && in.status() == QDataStream::Ok)
            drawPlane(p);
    }
    {
        QDataStream in(bytes);
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Plane"));
        p.readVersion4(in);
        checkBounds(p);
    }
    {
        const QByteArray framed = QByteArray("\x0eKvOptionPlane4") + bytes;
        QDataStream in(framed);
        KvOptionPlane5 p;
        p.setDefaults(4, QStringLiteral("Plane"));
        p.readVersion4(in);
        checkBounds(p);
        if (draw)
            drawPlane(p);
    }
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        QString text;
        while (in.status() == QDataStream::Ok && !in.atEnd())
            readLegacyString(in, text);
        buffer.seek(0);
        if (seekToTag(in, QStringLiteral("Tbn2"), size % 2 == 0))
            // At the length byte in front of the tag (the byte at 0 when the tag is at 1).
            check(buffer.pos() >= 0 && bytes.mid(int(buffer.pos()) + 1, 4) == "Tbn2");
    }
    return 0;
}
