#ifndef TBNLEGACYBYTES_H
#define TBNLEGACYBYTES_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <cstring>

// Builds byte fixtures in the raw little-endian layout of old documents, one field
// at a time:
//
//     TbnLegacyBytes r;
//     r.str("Tbn2a").i32(4).b8(true).f64(2.5);
//     QDataStream in(r.bytes);
struct TbnLegacyBytes
{
    QByteArray bytes;

    TbnLegacyBytes &i32(qint32 v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.append(char((quint32(v) >> (8 * k)) & 0xff));
        return *this;
    }
    TbnLegacyBytes &i16(quint16 v)
    {
        bytes.append(char(v & 0xff));
        bytes.append(char(v >> 8));
        return *this;
    }
    TbnLegacyBytes &b8(bool v)
    {
        bytes.append(char(v ? 1 : 0));
        return *this;
    }
    TbnLegacyBytes &f64(double v)
    {
        char buf[8];
        std::memcpy(buf, &v, 8); // the machines that wrote them were little-endian, as is this one
        for (int k = 0; k < 8; ++k)
            bytes.append(buf[k]);
        return *this;
    }
    // A string with a one-byte length (below 255 bytes).
    TbnLegacyBytes &str(const QByteArray &s)
    {
        bytes.append(char(s.size()));
        bytes.append(s);
        return *this;
    }
    // A column record of the second old layout: version text, formula, type, letter
    // index, short name, then (row, text, kind) for rows 0, 1, ... and the end row -1.
    TbnLegacyBytes &column2(int letter, const QList<QPair<QByteArray, int>> &cells,
                            const QByteArray &version = QByteArray())
    {
        str(version).str("").i32(0).i32(letter).str(QByteArray(1, char('A' + letter % 26)));
        int row = 0;
        for (const auto &cell : cells)
            i32(row++).str(cell.first).i32(cell.second);
        return i32(-1);
    }
    // Colour in ARGB order: blue, green, red, alpha.
    TbnLegacyBytes &argb(int r, int g, int b, int a)
    {
        bytes.append(char(b)).append(char(g)).append(char(r)).append(char(a));
        return *this;
    }
    // Colour in COLORREF order: red, green, blue, unused.
    TbnLegacyBytes &colorRef(int r, int g, int b)
    {
        bytes.append(char(r)).append(char(g)).append(char(b)).append(char(0));
        return *this;
    }
    // GDI+ pen: style, ARGB colour, width in hundredths of a millimetre.
    TbnLegacyBytes &gdiPlusPen(int style, int r, int g, int b, double width)
    {
        return i32(style).argb(r, g, b, 255).f64(width);
    }
    // GDI pen: unused, style, COLORREF colour, width (divided by 47 into pixels).
    TbnLegacyBytes &gdiPen(int style, int r, int g, int b, double width)
    {
        return i32(0).i32(style).colorRef(r, g, b).f64(width);
    }
    // Font record: unused, weight, italic/underline/strike-out/unused bytes, 32-byte
    // face name, COLORREF colour, size (points x 47).
    TbnLegacyBytes &font(const QByteArray &face, int weight, int size, int r, int g, int b)
    {
        i32(0).i32(weight);
        bytes.append(4, char(0));
        QByteArray f = face.left(32);
        f.append(32 - f.size(), char(0));
        bytes.append(f);
        return colorRef(r, g, b).i32(size);
    }
};

#endif
