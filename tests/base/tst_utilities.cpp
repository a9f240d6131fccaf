/*
 * Checks a set of small helpers against worked values: rounding and digit picking, clamping,
 * character filtering, DPI scaling, image cropping, comparing and padding, folder lookup, and the
 * count of processors a thread may use. Qt Test runs the private slots in declaration order in one
 * process, and a slot with a matching _data slot runs once for each row of that table. Several
 * slots change state that outlives them, such as the logical DPI, environment variables, the
 * handler for file URLs and the forced processor count, so they put it back before they end.
 */
#include <QtTest>
#include <QDesktopServices>
#include <QTemporaryDir>

#include "kvutilities.h"
#include "tbnprocessors.h"

#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

// Receives the URLs that the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this by the name given to setUrlHandler, through the meta-object, so it has to stay
    // a slot that takes a single QUrl.
    void openUrl(const QUrl &url) { urls.append(url); }
};

class TestUtilities : public QObject
{
    Q_OBJECT
private slots:
    // Halves go towards positive infinity, as floor(x + 0.5) does: -2.5 gives floor(-2.0) = -2,
    // while -2.6 gives floor(-2.1) = -3.
    void roundToIntHalvesUp_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5") << 2.5 << 3;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-2.6") << -2.6 << -3;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("-0.5") << -0.5 << 0;
        // Converting an out-of-range double or a NaN to int is undefined in C++, so these two
        // results have to come from explicit handling.
        QTest::newRow("huge saturates") << 1e300 << INT_MAX;
        QTest::newRow("nan") << std::nan("") << 0;
    }
    void roundToIntHalvesUp()
    {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(roundToInt(x), expected);
    }

    void roundToDecimalsTable_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        // The double nearest 1.005 lies slightly below it, so the scaled value is about
        // 100.49999999999999 and rounds to 100, giving 1.00 and not 1.01.
        QTest::newRow("1.005 to 2 (binary below the half)") << 1.005 << 2 << 1.0;
        QTest::newRow("1234 to -2") << 1234.0 << -2 << 1200.0;
        // A negative n rounds to tens, hundreds and so on: 1250 is 12.5 hundreds, and the half
        // goes up to 13. The -2.5 row shows the same rule as roundToInt, with -2 and not -3.
        QTest::newRow("1250 to -2 rounds up") << 1250.0 << -2 << 1300.0;
        QTest::newRow("2.345 to 1") << 2.345 << 1 << 2.3;
        QTest::newRow("-2.5 to 0") << -2.5 << 0 << -2.0;
        QTest::newRow("3.14159 to 3") << 3.14159 << 3 << 3.142;
    }
    void roundToDecimalsTable()
    {
        QFETCH(double, x);
        QFETCH(int, n);
        QFETCH(double, expected);
        QCOMPARE(roundToDecimals(x, n), expected);
    }

    void digitAtTable_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("digit");
        // The second column is the power of ten whose digit is wanted. In doubles 0.3 / 0.1 comes
        // out just below 3, so plain truncation would give 2.
        QTest::newRow("0.3 at -1 (nudged)") << 0.3 << -1 << "3";
        QTest::newRow("1234.5 at 2") << 1234.5 << 2 << "2";
        QTest::newRow("1234.5 at -1") << 1234.5 << -1 << "5";
        QTest::newRow("1234.5 at 5") << 1234.5 << 5 << "0";
        // The sign plays no part: -47 has the digits of 47.
        QTest::newRow("-47 at 0") << -47.0 << 0 << "7";
        QTest::newRow("-47 at 1") << -47.0 << 1 << "4";
        // The value is 1e-11 short of ten. It counts as 10.0, whose tenths digit is 0, where
        // truncation would give 9.
        QTest::newRow("9.99999999999 at -1 reaches ten") << 9.99999999999 << -1 << "0";
    }
    void digitAtTable()
    {
        QFETCH(double, x);
        QFETCH(int, power);
        QFETCH(QString, digit);
        QCOMPARE(QString(digitAt(x, power)), digit);
    }

    void bounds()
    {
        QCOMPARE(boundInt(15, 0, 10), 10);
        QCOMPARE(boundInt(-5, 0, 10), 0);
        QCOMPARE(boundInt(5, 0, 10), 5);
        // With the bounds the wrong way round the lower one, passed second, wins for values below,
        // between and above them. The last boundReal check expects the same.
        for (int v : {-100, 0, 5, 10, 100})
            QCOMPARE(boundInt(v, 10, 0), 10);
        QCOMPARE(boundReal(2.5, 0.0, 1.0), 1.0);
        QCOMPARE(boundReal(-2.5, 0.0, 1.0), 0.0);
        QCOMPARE(boundReal(0.5, 3.0, 1.0), 3.0);
    }

    void characters()
    {
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        QString a = QStringLiteral("abc1def");
        // Both functions edit the string in place. This one cuts at the first character outside
        // the set, so "def" goes along with the 1; retainChars drops the 1 alone and joins the
        // rest.
        retainLeadingChars(a, letters);
        QCOMPARE(a, QStringLiteral("abc"));
        QString b = QStringLiteral("abc1def");
        retainChars(b, letters);
        QCOMPARE(b, QStringLiteral("abcdef"));
        QString c = QStringLiteral("1abc");
        retainLeadingChars(c, letters);
        QCOMPARE(c, QString());

        const QChar list[] = {QLatin1Char('+'), QLatin1Char('-'), QChar()};
        QVERIFY(containsChar(QLatin1Char('-'), list));
        QVERIFY(!containsChar(QLatin1Char('*'), list));

        // An empty string counts as a lowercase word, so a caller that needs at least one letter
        // must test for that itself. Letters outside a to z, such as the accented ones below, do
        // not count.
        QVERIFY(isLowercaseWord(QString()));
        QVERIFY(isLowercaseWord(QStringLiteral("sqrt")));
        QVERIFY(!isLowercaseWord(QStringLiteral("Sqrt")));
        QVERIFY(!isLowercaseWord(QStringLiteral("ab1")));
        QVERIFY(!isLowercaseWord(QStringLiteral("\u00e9t\u00e9")));
    }

    void fontAndVersion()
    {
        const QFont f = defaultFont();
        // QFont::family() gives the family asked for, not the one the system matched, so this
        // holds on machines without that font.
        QCOMPARE(f.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(f.pointSize(), 12);
        QVERIFY(!f.bold());
        QVERIFY(!f.italic());
        QCOMPARE(versionString(), QStringLiteral("3.007.1"));
    }

    void dpiScaling()
    {
        // The DPI is a global, so its value is kept here and put back at the end. Sizes scale by
        // dpi / 96: 16 * 144 / 96 = 24, and 17 * 120 / 96 = 21.25 becomes 21.
        const int saved = currentLogicalDpi;
        currentLogicalDpi = 0;
        QCOMPARE(dpiScaledSize(16, 16), QSize(0, 0));
        currentLogicalDpi = 144;
        QCOMPARE(dpiScaledSize(16, 16), QSize(24, 24));
        currentLogicalDpi = 120;
        QCOMPARE(dpiScaledSize(16, 16), QSize(20, 20));
        QCOMPARE(dpiScaledSize(-16, 17), QSize(-20, 21)); // truncation toward zero
        currentLogicalDpi = saved;
    }

    void imageFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("filter");
        QTest::newRow("png") << "png" << "Portable Network Graphics (*.png)";
        // The extension is put in lower case whatever the case of the format passed in. An unknown
        // format has no description, which leaves the filter starting with a space.
        QTest::newRow("JPEG") << "JPEG" << "Joint Photographic Experts Group File (*.jpeg)";
        QTest::newRow("tif") << "tif" << "Tagged Image File Format (*.tif)";
        QTest::newRow("Svg") << "Svg" << "Scalable Vector Graphics (*.svg)";
        QTest::newRow("unknown") << "xyz" << " (*.xyz)";
    }
    void imageFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, filter);
        QCOMPARE(imageFileFilter(format), filter);
    }

    void iconScaling()
    {
        QImage image(100, 40, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The icon is always square: 100 by 40 becomes 30 by 30, so the proportions are not kept.
        scaleToIcon(image);
        QCOMPARE(image.size(), QSize(30, 30));
    }

    void cropToContent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("content"); // one content pixel; (-1,-1) for none
        QTest::addColumn<int>("margin");
        QTest::addColumn<QRect>("box");
        QTest::newRow("bottom-right corner, margin 0") << QSize(8, 6) << QPoint(7, 5) << 0 << QRect(7, 5, 1, 1);
        // The margin widens the box on all four sides: pixel (3,2) with margin 1 covers columns 2
        // to 4 and rows 1 to 3. In the next row the same sum would start at -3, so the box is cut
        // to the image and spans 0 to 3 both ways.
        QTest::newRow("middle, margin 1") << QSize(8, 6) << QPoint(3, 2) << 1 << QRect(2, 1, 3, 3);
        QTest::newRow("margin clamps to the edges") << QSize(8, 6) << QPoint(0, 0) << 3 << QRect(0, 0, 4, 4);
        QTest::newRow("no content keeps everything") << QSize(8, 6) << QPoint(-1, -1) << 2 << QRect(0, 0, 8, 6);
    }
    void cropToContent()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, content);
        QFETCH(int, margin);
        QFETCH(QRect, box);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        // This pixel differs from the fill but must still count as background. If it were taken
        // for content, the box would stretch to (1,1) in the corner case, and the case without
        // content would shrink to it.
        image.setPixel(1, 1, 0xFFFFFFFEu); // the second background colour
        if (content.x() >= 0)
            image.setPixel(content, 0xFF000000u);
        // The image is cropped in place, and the box returned is in the coordinates it had before.
        // That is why the content pixel is looked up at content - box.topLeft(), for example (3,2)
        // - (2,1) = (1,1).
        QCOMPARE(cropImageToContent(image, margin, 0xFFFFFFFFu, 0xFFFFFFFEu), box);
        QCOMPARE(image.size(), box.size());
        if (content.x() >= 0)
            QCOMPARE(image.pixel(content - box.topLeft()), 0xFF000000u);
    }

    void difference()
    {
        QImage a(2, 1, QImage::Format_ARGB32);
        a.fill(0xFF000000u);
        // The copy shares its pixels with a until the first setPixel, which detaches b and leaves
        // a unchanged.
        QImage b = a;
        QCOMPARE(imageDifference(a, b, 1000), 0u);
        b.setPixel(0, 0, 0xFF000003u); // one byte differs by 3
        // The result is the sum of the squared byte differences: 3 * 3 = 9 here, then 9 + 4 * 4 =
        // 25 once the second pixel differs by 4.
        QCOMPARE(imageDifference(a, b, 1000), 9u);
        b.setPixel(1, 0, 0xFF000004u);
        QCOMPARE(imageDifference(a, b, 1000), 25u);
        // Stops as soon as the limit is reached.
        QCOMPARE(imageDifference(a, b, 5), 9u);
        // A null image set against a real one gives this fixed value, far above the limit of 5.
        QCOMPARE(imageDifference(QImage(), b, 5), 1316134912u);
    }

    void padToPointRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("markerRow"); // -1: no marker
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("newHeight");
        QTest::addColumn<int>("result");
        // At 144 dpi a point takes 144 / 72 = 2 rows. Rows 3 to 9 are 7 rows, so one is added to
        // make 8, and the result is minus the 4 points they fill. The next row already has 8 and
        // gains nothing.
        QTest::newRow("144 dpi, marker in row 3") << 10 << 3 << 144 << 11 << -4;
        QTest::newRow("already whole") << 11 << 3 << 144 << 11 << -4;
        // At 216 dpi a point takes 3 rows, and rows 1 to 9 make exactly 3 points. In the two rows
        // after this one dpi / 72 is 0 in whole numbers, so one row per point is used, which also
        // avoids a division by zero.
        QTest::newRow("no marker counts from row 1") << 10 << -1 << 216 << 10 << -3;
        QTest::newRow("below 72 dpi keeps a row per point") << 10 << 3 << 50 << 10 << -7;
        QTest::newRow("zero dpi") << 10 << 3 << 0 << 10 << -7;
    }
    void padToPointRows()
    {
        QFETCH(int, height);
        QFETCH(int, markerRow);
        QFETCH(int, dpi);
        QFETCH(int, newHeight);
        QFETCH(int, result);
        QImage image(4, height, QImage::Format_ARGB32);
        image.fill(0xFF102030u);
        if (markerRow >= 0)
            image.setPixel(2, markerRow, 0xFFFFFFFEu);
        QCOMPARE(padImageToPointRows(image, dpi), result);
        QCOMPARE(image.height(), newHeight);
        QCOMPARE(image.width(), 4);
        // New rows go in at the bottom and are filled with opaque white; the existing rows stay
        // where they are.
        for (int y = height; y < newHeight; ++y)
            QCOMPARE(image.pixel(3, y), 0xFFFFFFFFu);
        QCOMPARE(image.pixel(0, 0), 0xFF102030u);
    }

    void folders()
    {
        const QByteArray tmp = qgetenv("TMPDIR"), temp = qgetenv("TEMP");
        const QByteArray profile = qgetenv("USERPROFILE"), home = qgetenv("HOME");

        qputenv("TMPDIR", "/var/tmp/x");
        QCOMPARE(tempFolderPath(), QStringLiteral("/var/tmp/x/"));
        qunsetenv("TMPDIR");
        qputenv("TEMP", "/var/tmp/y/");
        QCOMPARE(tempFolderPath(), QStringLiteral("/var/tmp/y/"));
        qunsetenv("TEMP");
        QString t = tempFolderPath();
        QVERIFY(t.endsWith(QLatin1Char('/')));
        QVERIFY(QDir::isAbsolutePath(t));
        qputenv("TMPDIR", "relative/dir"); // never a relative folder
        QVERIFY(QDir::isAbsolutePath(tempFolderPath()));

        qunsetenv("USERPROFILE");
        qputenv("HOME", "/home/teacher");
        QCOMPARE(userProfileFolder(), QStringLiteral("/home/teacher/"));
        // HOME is still set here, so this also shows that USERPROFILE is preferred to it.
        qputenv("USERPROFILE", "/profiles/pupil");
        QCOMPARE(userProfileFolder(), QStringLiteral("/profiles/pupil/"));
        qunsetenv("USERPROFILE");
        qunsetenv("HOME");
        QVERIFY(userProfileFolder().endsWith(QLatin1Char('/')));
        QVERIFY(QDir::isAbsolutePath(userProfileFolder()));

        // qgetenv returns a null array for a variable that was not set, and such a variable has to
        // be removed again, not set to an empty value. Later slots depend on this: on Unix
        // QTemporaryDir finds its place through TMPDIR.
        auto restore = [](const char *name, const QByteArray &v) {
            if (v.isNull())
                qunsetenv(name);
            else
                qputenv(name, v);
        };
        restore("TMPDIR", tmp);
        restore("TEMP", temp);
        restore("USERPROFILE", profile);
        restore("HOME", home);
    }

    void explorer()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("graph.tnd"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(explorerFolderFor(file), QDir(dir.path()).absolutePath());
        QCOMPARE(explorerFolderFor(dir.path()), QDir(dir.path()).absolutePath());

        UrlCatcher catcher;
        // File URLs now go to the catcher, so no file manager opens. The handler must be removed
        // before the catcher goes out of scope, or Qt would keep a pointer to a destroyed object.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
        showInExplorer(file);
        showInExplorer(dir.path());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls.at(0), QUrl::fromLocalFile(QDir(dir.path()).absolutePath()));
        QCOMPARE(catcher.urls.at(1), QUrl::fromLocalFile(QDir(dir.path()).absolutePath()));
    }

    void usableProcessorsFollowTheAffinity_data()
    {
        QTest::addColumn<int>("pinned");
        QTest::newRow("one processor") << 1;
        QTest::newRow("two processors") << 2;
    }

    // A thread held to some of the processors (as by taskset or a container's CPU set)
    // may use those alone, whatever the machine has; a count forced for tests stands
    // over them until taken back. The thread held is one of the test's own, so the
    // test's thread keeps its processors whatever fails.
    void usableProcessorsFollowTheAffinity()
    {
#ifdef Q_OS_LINUX
        QFETCH(int, pinned);
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        QCOMPARE(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
        if (CPU_COUNT(&allowed) < pinned)
            QSKIP("this process may run on fewer processors");
        cpu_set_t some;
        CPU_ZERO(&some);
        // Picks the first processors from the allowed set, as their numbers may have gaps: with 0,
        // 2 and 5 allowed and two wanted it takes 0 and 2. The count check above guarantees that
        // the loop ends.
        for (int cpu = 0, taken = 0; taken < pinned; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        }
        int held = -1;
        int seen = 0;
        int forced = 0;
        int released = 0;
        // A pid of 0 means the calling thread, so the affinity set here ends with this thread. The
        // results are stored and compared after join(), because a failing QCOMPARE inside the
        // lambda would return from the lambda alone.
        std::thread([&] {
            held = sched_setaffinity(0, sizeof(some), &some);
            seen = tbnUsableProcessors();
            tbnSetUsableProcessors(6);
            forced = tbnUsableProcessors();
            // Zero takes the forced count back, so the thread's own affinity decides again and
            // later rows are not left with 6.
            tbnSetUsableProcessors(0);
            released = tbnUsableProcessors();
        }).join();
        QCOMPARE(held, 0);
        QCOMPARE(seen, pinned);
        QCOMPARE(forced, 6);
        QCOMPARE(released, pinned);
#else
        QSKIP("processor affinity is read on Linux alone");
#endif
    }
};

// Supplies main() with an application object, which the font and desktop service tests rely on.
// The moc file is included because the Q_OBJECT classes are defined in this source file and not in
// a header.
QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
