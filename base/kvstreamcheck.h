#ifndef KVSTREAMCHECK_H
#define KVSTREAMCHECK_H

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPen>

// Every pen, brush, colour and font the program reads from outside (documents, old
// records, the settings file) goes through these, so that what it draws with can
// neither hang Qt's drawing nor hold a value Qt has no meaning for.

// The widths a pen read from outside may have, in points.
constexpr double TbnMaxPenPoints = 25;

// A width in points brought into 0..TbnMaxPenPoints; one that is not a number is 0.25.
double boundPenPoints(double points);

// Gives the pen the pixel width of the bounded points at the resolution, and keeps its
// dash pattern (the stored one, else its style's) only when Qt draws it in bounded work.
// A custom pattern of an odd number of lengths is first completed with a gap of one
// width, as QPen's setter completes one; a predefined style with an odd stored pattern
// draws its own. The pattern is then judged as Qt draws it: at most 32 lengths (Qt draws
// every shape but a thin straight line with a longer pattern's first 32 alone, and walks
// the whole pattern for every line it dashes; the program's own styles have at most six),
// every dash length finite, not negative and, times the pen width (at least one pixel),
// within a bound no real pattern reaches, and the pattern, in pen widths, at least one
// width long for each dash (the program's own styles have three to six), with a finite
// offset. The offset is then brought within one pattern length, in the same phase (an
// offset already within it stays as it is); a predefined style, which Qt cannot give a
// new offset without making it a custom pattern, draws its own pattern without offset
// instead. Otherwise the pen is drawn without its pattern (a custom pattern becomes a
// solid line, a predefined style keeps its own pattern, the offset becomes 0); colour,
// width, caps and joins stay. A solid line or no line keeps no offset. A miter limit that is not a sensible number becomes Qt's
// default. A pen bounded once is left as it is by a second bounding at the same or a
// smaller width.
void boundPen(QPen &pen, double points, double resolution = 96);

// Readers of QPen and QBrush for records from outside. Qt's own readers reserve the
// dash pattern and the gradient stops for whatever count the bytes claim, so a hostile
// count asks for gigabytes and ends the program. These first walk the record on the
// device without allocating; when a count claims more bytes than are left (status
// ReadPastEnd, as for a record cut short) or a brush carries a texture (ReadCorruptData),
// they read nothing and return false. A stream that has already failed reads nothing (Qt's readers would go on
// reading). Otherwise Qt reads the record, from a mended copy where the walk found a
// field Qt would hold without meaning: a colour of no known kind or with a component out
// of range becomes missingColor; a pen style, cap or join that names none becomes the
// pen's default (solid, square cap, bevel join); an unknown brush style a solid one; a
// gradient's spread, coordinate or interpolation mode out of range the first one; a
// gradient position or brush transform that is not finite 0 or the identity. A gradient
// of more than TbnMaxGradientStops stops (tbnstoredsizes.h), a pen's brush as well, is
// read as a solid brush of its first stop's colour. Sequential devices are read by Qt
// directly.
//
// A pen read is then bounded (boundPen) with the points of its pixel width at 96 dpi.
bool readPenChecked(QDataStream &in, QPen &pen, const QColor &missingColor = QColor(Qt::black));
bool readBrushChecked(QDataStream &in, QBrush &brush, const QColor &missingColor = QColor(Qt::black));

// Reads a QColor record. A colour of no kind Qt knows, with a component out of range, or
// stored invalid, reads as missing. A stream that failed leaves color as it was; returns
// whether the record was read.
bool readColorChecked(QDataStream &in, QColor &color, const QColor &missing);

// Reads a QFont record with Qt's reader, which takes the sizes as they come: a font
// whose pixel size is neither -1 (sized in points) nor above 0, or whose point size is
// not above 0, makes Qt's text drawing ask for images of absurd size and end the
// program. A font read without a usable size takes its points when those are usable (the stray pixel size is dropped),
// else the size that font had before. A stream that failed leaves font as it was;
// returns whether the record was read.
bool readFontChecked(QDataStream &in, QFont &font);

// Reads a QString as Qt's reader does (in >> text), with the same bytes taken, but
// without first making room for a length that more bytes than are left on the device
// would have to fill: such a string is cut short, and Qt's reader would allocate (and on
// a hostile length fill megabytes) before it found out. Sequential devices are read by
// Qt directly. A text longer than TbnMaxStoredText (tbnstoredsizes.h) is cut to it.
void readStringChecked(QDataStream &in, QString &text);
// Whether the string that comes next on the stream (a QString as Qt stores it) is longer
// than what is left on the device; if so, the device is read to its end, the stream
// reports ReadPastEnd, and true is returned, as Qt's reader of that string leaves them.
bool skipStringCutShort(QDataStream &in);
// Whether the string or byte array that comes next on the stream is there (its count can
// be read), not null and of at most maxBytes bytes; nothing is read.
bool nextCountWithin(QDataStream &in, qint64 maxBytes);
// Reads a string only when it is there, not null and of at most maxChars characters
// (nextCountWithin); false, with nothing read, otherwise. For the optional blocks of a
// file, whose tags and short texts have known sizes.
bool readStringWithin(QDataStream &in, QString &text, int maxChars);
// Reads a QByteArray as Qt's reader does (in >> bytes), with the same result and the same
// bytes taken, but a record that claims more bytes than are left on the device is cut
// short before any room is made for it (Qt's reader makes room for up to a megabyte at a
// time before it finds out). Sequential devices are read by Qt directly.
void readBytesChecked(QDataStream &in, QByteArray &bytes);
// The same bounds for a font from anywhere else: read with a usable size, or mended as
// above with previous as the size it had before. A family longer than TbnMaxFontFamily
// (tbnstoredsizes.h) gives way to previous's, for a font read from a record as well.
QFont boundFont(const QFont &read, const QFont &previous);

#endif
