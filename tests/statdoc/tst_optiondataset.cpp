/*
 * Tests KvOptionDataSet, the options of one data series: what its graph type implies, its pens,
 * brushes and per-point overrides, and the markers it draws. Most slots build a fresh object, set
 * a few fields and compare the derived values, so they depend on no order. The marker slots draw
 * for real, one into a recording device whose ellipses are inspected, the other into images
 * compared pixel for pixel between sequential and threaded runs.
 */
#include <QtTest>
#include <QPainter>

#include <thread>
#include <vector>

#include "kvoptiondataset.h"
#include "kvoptiontabulon3.h"
#include "tbnrecordingpainter.h"

class TestOptionDataSet : public QObject
{
    Q_OBJECT
private slots:
    // Type 15 and the values 0, 26 and -7 all expect the same fallback of one column, 24 data sets
    // and edit mode 0, so an out-of-range type has to give these values rather than fail.
    void graphTypeTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("dataSets");
        QTest::addColumn<int>("editMode");
        QTest::newRow("bar") << 1 << 1 << 24 << 1;
        QTest::newRow("pie") << 3 << 1 << 1 << 4;
        QTest::newRow("line") << 4 << 1 << 24 << 2;
        QTest::newRow("scatter") << 5 << 2 << 24 << 5;
        QTest::newRow("stem and leaf") << 7 << 1 << 2 << 4;
        QTest::newRow("column") << 10 << 1 << 24 << 3;
        QTest::newRow("residuals") << 12 << 2 << 24 << 6;
        QTest::newRow("triangle") << 13 << 3 << 24 << 7;
        QTest::newRow("back to back") << 14 << 1 << 2 << 0;
        QTest::newRow("unimplemented") << 15 << 1 << 24 << 0;
        QTest::newRow("vertical box") << 18 << 1 << 24 << 2;
        QTest::newRow("horizontal link") << 23 << 2 << 24 << 6;
        QTest::newRow("divided bar") << 24 << 1 << 1 << 4;
        QTest::newRow("vertical link") << 25 << 2 << 24 << 6;
        QTest::newRow("zero") << 0 << 1 << 24 << 0;
        QTest::newRow("26") << 26 << 1 << 24 << 0;
        QTest::newRow("negative") << -7 << 1 << 24 << 0;
    }
    void graphTypeTable()
    {
        QFETCH(int, type);
        QFETCH(int, columns);
        QFETCH(int, dataSets);
        QFETCH(int, editMode);
        KvOptionDataSet ds;
        ds.graphType = type;
        QCOMPARE(ds.columnCount(), columns);
        QCOMPARE(ds.editMode(), editMode);
        QCOMPARE(graphTypeDataSetCount(type), dataSets);
    }
    // A column of -1 is unset while 0 is a valid column. The first check relies on the constructor
    // leaving columns[2] unset. The triangle graph needs all three columns, the bar graph just
    // columns[0], so clearing the other two does no harm.
    void requiredColumns()
    {
        KvOptionDataSet ds;
        ds.graphType = TbnGraphType::triangleGraph;
        ds.columns[0] = 0;
        ds.columns[1] = 1;
        QVERIFY(!ds.hasRequiredColumns());
        ds.columns[2] = 26;
        QVERIFY(ds.hasRequiredColumns());
        ds.graphType = TbnGraphType::barGraph;
        ds.columns[1] = ds.columns[2] = -1;
        QVERIFY(ds.hasRequiredColumns());
        ds.columns[0] = -1;
        QVERIFY(!ds.hasRequiredColumns());
    }
    void categoryAxis()
    {
        KvOptionTabulon3 options;
        KvOptionDataSet ds;
        for (int t : { 1, 10, 16, 17 }) {
            ds.graphType = t;
            QVERIFY(ds.hasCategoryAxis(options));
        }
        // The line graph is the case among these that depends on the options: the same type gives
        // both answers as lineGraphUsesLabels changes.
        ds.graphType = TbnGraphType::lineGraph;
        options.lineGraphUsesLabels = true;
        QVERIFY(ds.hasCategoryAxis(options));
        options.lineGraphUsesLabels = false;
        QVERIFY(!ds.hasCategoryAxis(options));
        ds.graphType = TbnGraphType::scattergraph;
        QVERIFY(!ds.hasCategoryAxis(options));
    }
    void factoryValues()
    {
        KvOptionDataSet ds;
        QCOMPARE(ds.graphType, 20);
        QCOMPARE(ds.columns[0], -1);
        QCOMPARE(ds.PointType, 3);
        QCOMPARE(ds.PointSize, 5);
        QCOMPARE(ds.HighlightLineColor, QColor(0, 147, 0));
        // Light tint at 0.5 of pure-hue green (0,147,0): whiteness 0.5 -> (127,255,127).
        QCOMPARE(ds.HighlightBrushColor, QColor(127, 255, 127));
        QCOMPARE(ds.Transparency, 150);
        QCOMPARE(ds.dsPen.widthPoints(), 0.5);
        QCOMPARE(ds.dsPen.color(), QColor(Qt::black));
        QCOMPARE(ds.dsBrush.style(), Qt::SolidPattern);
        QCOMPARE(ds.dsBrush.color(), QColor(Qt::black));
        QVERIFY(ds.pointStyles.isEmpty());
        QVERIFY(!ds.hideGraph);
    }
    // setDefaults() restores the point size and the brush style but leaves both colours and the
    // point overrides alone: the brush goes from NoBrush back to SolidPattern while staying blue.
    void setDefaultsKeepsColoursAndStyles()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(Qt::red);
        ds.dsBrush.setColor(Qt::blue);
        ds.dsBrush.setStyle(Qt::NoBrush);
        ds.setPointBrush(2, QBrush(Qt::green));
        ds.PointSize = 11;
        ds.setDefaults();
        QCOMPARE(ds.PointSize, 5);
        QCOMPARE(ds.dsPen.color(), QColor(Qt::red));
        QCOMPARE(ds.dsBrush.color(), QColor(Qt::blue));
        QCOMPARE(ds.dsBrush.style(), Qt::SolidPattern);
        QCOMPARE(ds.pointStyles.size(), 1);
    }
    // Indexes wrap modulo 6, and a multiple of 6 means the series' own colour. C++ gives a
    // negative remainder for a negative index (-1 % 6 is -1), which has to be brought back into
    // 0..5 by adding 6. Taking the absolute value instead would turn -1 into 1 and fail the row
    // that expects colour 5.
    void accentColours_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        const QColor plain(Qt::red);
        QTest::newRow("0 plain") << 0 << plain;
        QTest::newRow("6 plain") << 6 << plain;
        QTest::newRow("1") << 1 << QColor(127, 154, 72);
        QTest::newRow("7") << 7 << QColor(127, 154, 72);
        QTest::newRow("2") << 2 << QColor(139, 0, 139);
        QTest::newRow("3") << 3 << QColor(0, 140, 255);
        QTest::newRow("4") << 4 << QColor(255, 144, 30);
        QTest::newRow("5") << 5 << QColor(0, 215, 255);
        QTest::newRow("-1 wraps to 5") << -1 << QColor(0, 215, 255);
        QTest::newRow("-6 plain") << -6 << plain;
        QTest::newRow("-5 wraps to 1") << -5 << QColor(127, 154, 72);
        QTest::newRow("INT_MIN") << INT_MIN << QColor(255, 144, 30); // -2147483648 = -357913942 * 6 + 4
    }
    void accentColours()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        KvOptionDataSet ds;
        ds.dsPen.setColor(Qt::red);
        ds.dsBrush.setColor(Qt::red);
        const QColor expected = colour;
        QCOMPARE(ds.accentPen(index).color(), expected);
        QColor brush = ds.accentBrush(index).color();
        // Only the RGB part is compared, because the accent brush carries the alpha from
        // Transparency (150 by default) whereas the table's colours are opaque. For the plain rows
        // alpha isn't checked.
        QCOMPARE(brush.rgb(), expected.rgb());
        if (expected != QColor(Qt::red))
            QCOMPARE(brush.alpha(), ds.Transparency);
    }
    void pointBrushes()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(QColor(10, 20, 30));
        ds.dsBrush.setColor(QColor(200, 100, 0));
        ds.Transparency = 99;
        QVERIFY(ds.AutoBrush);
        // With AutoBrush on, point 0 is filled in the pen's colour, not the brush's (200, 100, 0),
        // and point 3 takes accent 3. Both get Transparency as their alpha.
        const QBrush b0 = ds.pointBrush(0);
        QCOMPARE(b0.color().rgb(), QColor(10, 20, 30).rgb());
        QCOMPARE(b0.color().alpha(), 99);
        const QBrush b3 = ds.pointBrush(3);
        QCOMPARE(b3.color().rgb(), QColor(0, 140, 255).rgb());
        QCOMPARE(b3.color().alpha(), 99);
        QCOMPARE(ds.pointAlpha(3), 99);

        // Setting the brush of point 0 changes the series itself: AutoBrush goes off and no
        // override is stored. Point 4 below gets an entry in pointStyles instead, and setting it
        // twice replaces that entry.
        ds.setPointBrush(0, QBrush(Qt::yellow));
        QVERIFY(!ds.AutoBrush);
        QCOMPARE(ds.pointBrush(0).color(), QColor(Qt::yellow));
        QVERIFY(ds.pointStyles.isEmpty());

        ds.setPointBrush(4, QBrush(Qt::cyan));
        ds.setPointBrush(4, QBrush(Qt::magenta));
        QCOMPARE(ds.pointStyles.size(), 1);
        // findPointStyle() returns a position in pointStyles, not a point index: point 4 is at
        // position 0, and -1 means no override.
        QCOMPARE(ds.findPointStyle(4), 0);
        QCOMPARE(ds.findPointStyle(5), -1);
        QCOMPARE(ds.pointBrush(4).color(), QColor(Qt::magenta));
        // The new override took the accent pen and alpha the point had before.
        QCOMPARE(ds.pointPen(4).color(), QColor(255, 144, 30));
        QCOMPARE(ds.pointStyles.at(0).alpha, 99);
    }
    void highlightPensAndBrushes()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(Qt::blue);
        ds.dsBrush.setColor(Qt::yellow);
        ds.HighlightLineColor = Qt::red;
        ds.HighlightBrushColor = Qt::green;
        // Style 1 keeps the series' own pen and brush; styles 2 and 3 switch to the highlight
        // colours. While AutoBrush is on, the highlighted brush follows HighlightLineColor, and
        // the green of HighlightBrushColor shows up only after AutoBrush is turned off.
        ds.highlightStyle = 1;
        QCOMPARE(ds.effectivePen().color(), QColor(Qt::blue));
        QCOMPARE(ds.effectiveBrush().color(), QColor(Qt::yellow));
        ds.highlightStyle = 2;
        QCOMPARE(ds.effectivePen().color(), QColor(Qt::red));
        QCOMPARE(ds.effectiveBrush().color(), QColor(Qt::red)); // AutoBrush
        ds.AutoBrush = false;
        ds.highlightStyle = 3;
        QCOMPARE(ds.effectiveBrush().color(), QColor(Qt::green));
        QCOMPARE(ds.dottedPen().style(), Qt::DotLine);
        KvPen target;
        ds.applyEffectivePen(target);
        QCOMPARE(target.color(), QColor(Qt::red));
        // applyPen() hands out the plain pen even though highlightStyle is still 3.
        ds.applyPen(target);
        QCOMPARE(target.color(), QColor(Qt::blue));
    }
    void fills()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(QColor(200, 0, 0));
        ds.dsBrush = QBrush(QColor(0, 0, 200), Qt::Dense4Pattern);
        ds.Transparency = 80;
        // With AutoBrush on, the Dense4Pattern of dsBrush does not reach the fill, which is solid
        // and in the pen's colour; with it off the brush supplies the colour. Alpha is
        // Transparency in both cases.
        QBrush f = ds.fillBrush();
        QCOMPARE(f.style(), Qt::SolidPattern);
        QCOMPARE(f.color(), QColor(200, 0, 0, 80));
        ds.AutoBrush = false;
        f = ds.fillBrush();
        QCOMPARE(f.color(), QColor(0, 0, 200, 80));
        // Light tint of pure blue at 0.9: (229, 229, 255).
        QCOMPARE(ds.shadedFillBrush(0.9).color(), QColor(229, 229, 255, 80));
    }
    void displayColour()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(Qt::red);
        QCOMPARE(ds.displayColor(), QColor(Qt::red));
        ds.hideGraph = true;
        QCOMPARE(ds.displayColor(), QColor(200, 200, 200));
        // Turned off again so that ignoreData alone has to produce the grey.
        ds.hideGraph = false;
        ds.ignoreData = true;
        QCOMPARE(ds.displayColor(), QColor(200, 200, 200));
    }
    void assignmentReplacesPointStyles()
    {
        KvOptionDataSet a, b;
        a.setPointBrush(1, QBrush(Qt::red));
        a.setPointBrush(2, QBrush(Qt::green));
        a.columns[1] = 7;
        a.hideGraph = true;
        a.boxPosition = 3.5;
        a.boxPlacedCentre = 2.5;
        // b holds an override for point 9 beforehand: after the assignment it must be gone, not
        // merged with the two from a, whose order is kept.
        b.setPointBrush(9, QBrush(Qt::blue));
        b = a;
        QCOMPARE(b.pointStyles.size(), 2);
        QCOMPARE(b.findPointStyle(9), -1);
        QCOMPARE(b.pointStyles.at(1).pointIndex, 2);
        QCOMPARE(b.columns[1], 7);
        QVERIFY(b.hideGraph);
        QCOMPARE(b.boxPosition, 3.5);
        QCOMPARE(b.boxPlacedCentre, 2.5);
        KvOptionDataSet c(a);
        QCOMPARE(c.pointStyles.size(), 2);
        QCOMPARE(c.columns[1], 7);
    }
    void markers()
    {
        KvOptionDataSet ds;
        ds.dsPen.setColor(QColor(1, 2, 3));
        ds.HighlightLineColor = QColor(200, 0, 0);
        ds.HighlightBrushColor = QColor(0, 200, 0);
        ds.AutoBrush = false;
        ds.dsBrush.setColor(QColor(0, 0, 200));
        ds.Transparency = 120;
        ds.PointType = 3; // circle: radius 4/5 of the size
        TbnRecordingDevice device(QSize(200, 200));
        {
            // The inner block ends the painter before the device is read. Five calls leave four
            // ellipses, since one of the highlighted calls draws none; e[0] is the plain marker,
            // e[1] the one of style 3 and e[3] the hollow one.
            QPainter p(&device);
            ds.drawMarker(&p, QPointF(50, 50), false, 1.0);
            ds.highlightStyle = 3;
            ds.drawMarker(&p, QPointF(50, 50), true, 1.0);
            ds.highlightStyle = 2;
            ds.drawMarker(&p, QPointF(50, 50), true, 1.0);
            ds.highlightStyle = 0;
            ds.drawMarker(&p, QPointF(50, 50), true, 1.0);
            ds.highlightStyle = 3;
            ds.drawHollowMarker(&p, QPointF(50, 50), false, 2.0);
        }
        const auto e = device.items(TbnRecordedItem::Ellipse);
        QCOMPARE(e.size(), 4);
        QCOMPARE(e[0].pen.color(), QColor(1, 2, 3));
        QCOMPARE(e[0].brush.color(), QColor(0, 0, 200, 120));
        QCOMPARE(e[1].pen.color(), QColor(200, 0, 0));
        QCOMPARE(e[1].brush.color(), QColor(0, 200, 0, 120));
        // Highlight size 7 against point size 5.
        QVERIFY(e[1].rect.width() > e[0].rect.width());
        QCOMPARE(e[2].rect.width(), e[0].rect.width());
        QCOMPARE(e[3].brush.color().rgb(), QColor(Qt::white).rgb());
        QVERIFY(e[3].rect.width() > e[0].rect.width());
        // The hollow marker put every field back.
        QVERIFY(!ds.AutoBrush);
        QVERIFY(ds.autoHighlightColors);
        QCOMPARE(ds.dsBrush.color(), QColor(0, 0, 200));
        QCOMPARE(ds.HighlightBrushColor, QColor(0, 200, 0));
    }
    // Graphs draw their markers on several threads at once, each thread with a painter
    // of its own: every thread's markers come out in its own series' colours and sizes,
    // as when the same markers are drawn one thread after another.
    void markersFromSeveralThreads()
    {
        constexpr int Threads = 4;
        KvOptionDataSet sets[Threads];
        // Each series differs in colour, AutoBrush and marker type, and the highlight styles are
        // 1, 2, 3 and 1, so state leaking from one thread into another shows up as wrong pixels.
        for (int t = 0; t < Threads; ++t) {
            sets[t].dsPen.setColor(QColor(60 * t, 255 - 60 * t, 30));
            sets[t].HighlightLineColor = QColor(10, 40 * t, 200);
            sets[t].AutoBrush = t % 2 == 0;
            sets[t].dsBrush.setColor(QColor(0, 50 * t, 90));
            sets[t].highlightStyle = 1 + t % 3;
            sets[t].PointType = 3 + t;
        }
        const auto draw = [&sets](int t, QImage *image) {
            // QImage leaves new pixels uninitialised, so both runs fill first. The modulo keeps
            // marker centres between about 8 and 189 in a 200 pixel image, with size factors from
            // 1.0 to 2.5 and every third marker highlighted.
            image->fill(Qt::white);
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing, true);
            for (int i = 0; i < 400; ++i)
                sets[t].drawMarker(&p, QPointF(8.3 + (i * 13) % 180, 9.7 + (i * 7) % 180), i % 3 == 0, 1.0 + (i % 4) * 0.5);
        };
        std::vector<QImage> alone, together;
        // Both vectors are complete before a thread starts: emplace_back may reallocate, which
        // would invalidate a pointer into together already given to a thread.
        for (int t = 0; t < Threads; ++t) {
            alone.emplace_back(200, 200, QImage::Format_ARGB32_Premultiplied);
            together.emplace_back(200, 200, QImage::Format_ARGB32_Premultiplied);
            draw(t, &alone.back());
        }
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back(draw, t, &together[size_t(t)]);
        // Joined before the comparison, because QVERIFY2 returns from the slot on failure and
        // destroying a joinable std::thread terminates the program. Joining also makes the
        // threads' pixels visible here.
        for (std::thread &th : threads)
            th.join();
        for (int t = 0; t < Threads; ++t)
            QVERIFY2(together[size_t(t)] == alone[size_t(t)], qPrintable(QString::number(t)));
    }
};

QTEST_MAIN(TestOptionDataSet)
#include "tst_optiondataset.moc"
