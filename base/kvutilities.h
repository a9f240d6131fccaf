#ifndef KVUTILITIES_H
#define KVUTILITIES_H

#include <QChar>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The horizontal logical dots per inch of the paint device that the graphics layer
// last painted on. The paint handlers of the graph pages and of the page collection
// store it at the start of every paint; it is 0 until the first paint.
extern int currentLogicalDpi;

// Fonts and numbers
QFont defaultFont();
int roundToInt(double x);                 // halves round up, also below zero
double roundToDecimals(double x, int n);  // n may be negative
QChar digitAt(double x, int power);       // decimal digit of x at 10^power
int boundInt(int value, int low, int high);          // low wins when low > high
double boundReal(double value, double low, double high);

// Characters and texts
bool containsChar(QChar c, const QChar *list);       // list ends with a NUL character
void retainChars(QString &text, const QString &allowed);
void retainLeadingChars(QString &text, const QString &allowed);
bool isLowercaseWord(const QString &text);
// A name or keyword in capitals for comparing, the same in every locale: the Turkish
// dotted capital and dotless small i (U+0130, U+0131) count as I, as a Turkish keyboard
// writes them where the names have an I.
QChar upperNameChar(QChar c);
QString upperName(const QString &text);
// A text written left to right (a formula) as it is to be shown: wrapped in a
// left-to-right override when it holds characters that the bidirectional algorithm would
// otherwise set right to left (Arabic-Indic digits between separators, Arabic or Hebrew
// letters), so that it reads in the order written; unchanged otherwise.
QString leftToRightShown(const QString &text);
// The text a shown text stands for: the marks of the override leftToRightShown adds
// (U+202D and U+202C) taken away wherever they stand.
QString leftToRightWritten(const QString &shown);

// Sizes and pictures
QSize dpiScaledSize(int w, int h);
QString imageFormatDescription(const QString &format);
QString imageFileFilter(const QString &format);
void scaleToIcon(QImage &image);
// The image's content (pixels of neither background colour) and margin pixels around it,
// within the image; the whole image when it holds nothing but background.
QRect imageContentRect(const QImage &image, int margin, QRgb background1, QRgb background2);
QRect cropImageToContent(QImage &image, int margin, QRgb background1, QRgb background2);
unsigned imageDifference(const QImage &a, const QImage &b, unsigned limit);
// What tells which page a picture shows: the picture on white, cut to its drawing and
// scaled to 30 x 30 pixels (premultiplied ARGB, opaque). A page's picture gives nearly
// the same one whether it was handed over on white or on no background, with any margin.
// Null for a null picture.
QImage matchFingerprint(const QImage &picture);
int padImageToPointRows(QImage &image, int dpi);

// Folders, the file manager and the version
QString tempFolderPath();      // absolute, ends in "/"
QString userProfileFolder();   // absolute, ends in "/"
QString explorerFolderFor(const QString &path);  // the folder that showInExplorer opens
void showInExplorer(const QString &path);
QString versionString();

#endif
