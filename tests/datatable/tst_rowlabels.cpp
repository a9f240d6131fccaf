#include <QtTest>

#include <QPainter>

#include <cmath>

#include "kvundo.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbndatatable.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntablepage.h"
#include "tbntestsupport.h"
#include "../graphs/tbnpointgraphpage.h"

// Each category of a graph takes the label column's text of its own row: rows without
// a label text show none, whichever way the cells were typed, emptied, sorted or undone.
// Checked on the drawn page: a label stands at the mark of its own row.

namespace {

using Page = TbnTest::TablePage;

constexpr int A = 0, C = 2;

// A page drawing column A as the type given, A and C holding the texts given row by row
// (an empty text leaves its row without a cell), and its data table as the panes hold it.
void setUpPage(Page &page, TbnDataTable &table, int type, const QStringList &a, const QStringList &c)
{
    TbnPointPage::clearPage(page.data);
    for (int row = 0; row < a.size(); ++row)
        page.col(A).setText(row, a.at(row));
    for (int row = 0; row < c.size(); ++row)
        if (!c.at(row).isEmpty())
            page.col(C).setText(row, c.at(row));
    page.data.options.dataSets[0].graphType = type;
    page.data.options.dataSets[0].columns[0] = A;
    table.setGraphic(&page);
    table.refreshColumnTypes(-1);
    table.recommitAllColumns();
}

struct Found
{
    int count = 0;
    QPointF centre;
};

// The drawn texts that read label, with the centre of the last one.
Found drawnText(const TbnRecordingDevice &dev, const QString &label)
{
    Found f;
    for (const TbnRecordedItem &t : dev.items(TbnRecordedItem::Text)) {
        if (t.text != label)
            continue;
        ++f.count;
        f.centre = t.mappedRect().center();
    }
    return f;
}

const TbnRegionRec *regionOfRow(const TbnRegionMap &map, int row)
{
    for (const TbnRegionRec &r : map.regions)
        if (r.dataSet == 0 && r.point == row)
            return &r;
    return nullptr;
}

// The angle of a screen point seen from a centre, counter-clockwise from three o'clock,
// in 0..360 degrees.
double angleFrom(const QPointF &centre, const QPointF &p)
{
    double a = std::atan2(centre.y() - p.y(), p.x() - centre.x()) * 180.0 / M_PI;
    while (a < 0)
        a += 360;
    return a;
}

bool withinSector(double a, double from, double to)
{
    double low = std::min(from, to), high = std::max(from, to);
    for (int turn = -2; turn <= 2; ++turn)
        if (a + 360 * turn > low && a + 360 * turn < high)
            return true;
    return false;
}

// Draws the page and checks every row's label: a label text stands once, at its own
// row's mark (along the category axis within half a category of the mark's middle, or
// inside the pie sector of its row); rows whose label is empty have no text of their own.
void checkLabels(Page &page, const QStringList &byRow, const char *when)
{
    TbnRecordingDevice dev(QSize(800, 600));
    {
        QPainter p(&dev);
        page.render(&p, QRect(0, 0, 800, 600));
    }
    const int type = page.data.options.dataSets[0].graphType;
    auto *plane = dynamic_cast<TabulonGraphPlane *>(page.renderer());
    for (int row = 0; row < byRow.size(); ++row) {
        const QString &label = byRow.at(row);
        const QString where = QStringLiteral("%1, row %2 (%3)").arg(QLatin1String(when)).arg(row + 1).arg(label);
        if (label.isEmpty())
            continue;
        const TbnRegionRec *rec = regionOfRow(page.regionMap, row);
        QVERIFY2(rec, qPrintable(where));
        const Found f = drawnText(dev, label);
        QVERIFY2(f.count == 1, qPrintable(where + QStringLiteral(": drawn %1 times").arg(f.count)));
        if (type == TbnGraphType::pieGraph) {
            QVERIFY2(rec->radius > 0, qPrintable(where));
            const QPointF centre(rec->bounds.x(), rec->bounds.y());
            QVERIFY2(withinSector(angleFrom(centre, f.centre), rec->bounds.width(), rec->bounds.height()),
                     qPrintable(where));
        } else {
            QVERIFY2(plane, qPrintable(where));
            const bool onX = plane->categoriesOnX;
            const KvPoint o = plane->plane.dataToScreen(0, 0);
            const KvPoint one = onX ? plane->plane.dataToScreen(1, 0) : plane->plane.dataToScreen(0, 1);
            const double unit = onX ? std::fabs(one.x - o.x) : std::fabs(one.y - o.y);
            const QPointF mark = rec->bounds.center();
            const double off = onX ? std::fabs(f.centre.x() - mark.x()) : std::fabs(f.centre.y() - mark.y());
            QVERIFY2(unit > 10 && off < unit / 2,
                     qPrintable(where + QStringLiteral(": %1 px from its mark, category %2 px").arg(off).arg(unit)));
        }
    }
}

} // namespace

class TestRowLabels : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }

    void labelsByRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("line") << int(TbnGraphType::lineGraph);
        QTest::newRow("bar") << int(TbnGraphType::barGraph);
        QTest::newRow("column") << int(TbnGraphType::columnGraph);
        QTest::newRow("pie") << int(TbnGraphType::pieGraph);
    }

    // A = 3, 1, 2 with "blue" and "red" typed beside the last two rows and the first row
    // never labelled; then sorted by A, undone and redone.
    void labelsByRow()
    {
        QFETCH(int, type);
        Page page;
        TbnDataTable table;
        setUpPage(page, table, type, { "3", "1", "2" }, { "", "blue", "red" });
        QCOMPARE(page.col(C).type(), TbnColumnLabel);

        checkLabels(page, { "", "blue", "red" }, "typed");
        if (QTest::currentTestFailed())
            return;

        // Sorted by A: 1 blue, 2 red, 3 without a label.
        table.setContextCell(0, A);
        table.quickSort();
        QCOMPARE(table.cellText(0, A), QStringLiteral("1"));
        checkLabels(page, { "blue", "red", "" }, "sorted");
        if (QTest::currentTestFailed())
            return;

        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, A), QStringLiteral("3"));
        checkLabels(page, { "", "blue", "red" }, "sort undone");
        if (QTest::currentTestFailed())
            return;

        page.redo();
        table.rebuildGrid();
        checkLabels(page, { "blue", "red", "" }, "sort redone");
    }

    // Labels with empty rows between them: row 2 typed in the grid and undone, row 4
    // never typed.
    void emptyLabelsBetween_data() { labelsByRow_data(); }
    void emptyLabelsBetween()
    {
        QFETCH(int, type);
        Page page;
        TbnDataTable table;
        setUpPage(page, table, type, { "1", "2", "3", "4", "5" }, { "ant", "", "cat", "", "eel" });
        TbnTest::type(table, 1, C, QStringLiteral("bee"));
        QCOMPARE(page.col(C).cellForRow(1).text, QStringLiteral("bee"));
        checkLabels(page, { "ant", "bee", "cat", "", "eel" }, "typed");
        if (QTest::currentTestFailed())
            return;
        page.undo();
        table.rebuildGrid();
        QVERIFY(page.col(C).cellForRow(1).text.isEmpty());
        checkLabels(page, { "ant", "", "cat", "", "eel" }, "typing undone");
    }
};

QTEST_MAIN(TestRowLabels)
#include "tst_rowlabels.moc"
