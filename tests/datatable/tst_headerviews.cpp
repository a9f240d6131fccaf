// The column header paints sections as any header does; the row header of the
// statistics table typesets its labels in the maths notation, indented by kind.

#include "tbnheaderviews.h"
#include "tbnrecordingpainter.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// paintSection is protected in QHeaderView. The using line makes it public, so a test can paint
// one section with its own painter and rectangle, without showing a widget.
struct EquationProbe : KvEquationHeaderView
{
    EquationProbe() : KvEquationHeaderView(Qt::Vertical) {}
    using KvEquationHeaderView::paintSection;
};

struct ColumnProbe : TabulonHeaderView
{
    ColumnProbe() : TabulonHeaderView(Qt::Horizontal) {}
    using TabulonHeaderView::paintSection;
};

// Everything drawn for one row-header section showing label.
QVector<TbnRecordedItem> paintRow(const QString &label, const QRect &rect)
{
    // Declared before the header, so the model is destroyed after the view that points to it.
    QStandardItemModel model(1, 1);
    model.setVerticalHeaderItem(0, new QStandardItem(label));
    EquationProbe header;
    header.setModel(&model);
    TbnRecordingDevice device(QSize(300, 60));
    {
        // The inner block ends the painter before the recorded items are read and before its
        // device goes away.
        QPainter painter(&device);
        header.paintSection(&painter, rect, 0);
    }
    return device.items();
}

// Keeps the texts alone, in drawing order; the section's background and other items are dropped. A
// test that needs those calls paintRow() itself.
QVector<TbnRecordedItem> paintRowLabel(const QString &label, const QRect &rect = QRect(0, 0, 240, 24))
{
    QVector<TbnRecordedItem> texts;
    for (const TbnRecordedItem &item : paintRow(label, rect))
        if (item.kind == TbnRecordedItem::Text)
            texts << item;
    return texts;
}

// Where the first visible character stands (blanks are drawn as texts of their own).
double leftmostText(const QVector<TbnRecordedItem> &texts)
{
    // An empty list gives 1e9 back, which would pass as "further right" in a comparison, so
    // callers check first that something was drawn.
    double x = 1e9;
    for (const TbnRecordedItem &t : texts)
        if (!t.text.trimmed().isEmpty())
            x = std::min(x, t.mappedRect().left());
    return x;
}

// One label may be drawn as several texts, so a search through the whole label needs them put
// together in drawing order.
QString joined(const QVector<TbnRecordedItem> &texts)
{
    QString s;
    for (const TbnRecordedItem &t : texts)
        s += t.text;
    return s;
}

} // namespace

// The tests paint single sections into a recording device and judge the recorded items, so they
// need no window and no reference pictures. Only indentedLabels() calls the label function
// directly.
class TestHeaderViews : public QObject
{
    Q_OBJECT
private slots:
    void labelIsTypesetWithoutQuotes();
    void groupRowsStandLeftOfTheirMembers();
    void emptyLabelDrawsOnlyTheBackground();
    void invalidRectDrawsNothing();
    void indentedLabels_data();
    void indentedLabels();
    void columnHeaderShowsItsColour();
    void longColumnTitleShowsItsBeginning_data();
    void longColumnTitleShowsItsBeginning();
};

void TestHeaderViews::labelIsTypesetWithoutQuotes()
{
    const auto texts = paintRowLabel(QStringLiteral("\"Mean\"   x_"));
    const QString all = joined(texts);
    QVERIFY2(all.contains(QLatin1String("Mean")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1Char('"')), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1Char('_')), qPrintable(all)); // x_ is x with a bar, not an underscore
    QVERIFY(all.contains(QLatin1Char('x')));
    // The joined string cannot show whether the word was split or drawn twice; exactly one text
    // holding all of "Mean" can.
    int words = 0;
    for (const TbnRecordedItem &t : texts) {
        if (t.text.contains(QLatin1String("Mean"))) {
            QCOMPARE(t.font.family(), QStringLiteral("Helvetica"));
            ++words;
        }
    }
    QCOMPARE(words, 1);
}

void TestHeaderViews::groupRowsStandLeftOfTheirMembers()
{
    // Placed away from the origin, so that a label drawn relative to 0,0 instead of its section
    // falls outside the bounds checked below.
    const QRect rect(10, 30, 240, 24);
    const auto group = paintRowLabel(QStringLiteral("\"- Main\""), rect);
    const auto member = paintRowLabel(QStringLiteral("\"Median\""), rect);
    QVERIFY(!group.isEmpty());
    QVERIFY(!member.isEmpty());
    QVERIFY(leftmostText(group) >= rect.left());
    QVERIFY2(leftmostText(member) > leftmostText(group),
             qPrintable(QStringLiteral("%1 vs %2").arg(leftmostText(member)).arg(leftmostText(group))));
    // Drawn about the section's vertical centre, inside the section.
    for (const TbnRecordedItem &t : member) {
        QVERIFY(t.mappedRect().top() >= rect.top() - 1);
        // For a QRect at top 30 with height 24, bottom() is 53, one less than the real edge at 54.
        // Adding 2 therefore allows one unit below the edge, as the line above allows one unit
        // over the top.
        QVERIFY(t.mappedRect().bottom() <= rect.bottom() + 2);
    }
}

void TestHeaderViews::emptyLabelDrawsOnlyTheBackground()
{
    const auto items = paintRow(QString(), QRect(0, 0, 200, 20));
    QVERIFY(!items.isEmpty()); // the section itself
    for (const TbnRecordedItem &item : items)
        QVERIFY(item.kind != TbnRecordedItem::Text);
}

void TestHeaderViews::invalidRectDrawsNothing()
{
    // The label is not empty, so only the rectangle can be the reason that nothing is drawn: a
    // default QRect has no width or height and is invalid.
    QVERIFY(paintRow(QStringLiteral("n"), QRect()).isEmpty());
}

void TestHeaderViews::indentedLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typeset");
    // A quote followed by - or + marks a group row and gets one blank in front; the other labels
    // get four. This difference is what sets members to the right of their group.
    QTest::newRow("open group") << "\"- Main\"" << " \"- Main\"";
    QTest::newRow("closed group") << "\"+ Other\"" << " \"+ Other\"";
    QTest::newRow("member") << "\"Mean\"   x_" << "    \"Mean\"   x_";
    QTest::newRow("plain") << "n" << "    n";
    // The shortest label that starts like a group: there is no second character to look at, and it
    // must count as a member.
    QTest::newRow("quote alone") << "\"" << "    \"";
    QTest::newRow("quote then other") << "\"*x" << "    \"*x";
}

void TestHeaderViews::indentedLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, typeset);
    // Blanks are only added in front; quotes and inner blanks must come back unchanged, since the
    // comparison is exact.
    QCOMPARE(KvEquationHeaderView::indentedLabel(label), typeset);
}

void TestHeaderViews::columnHeaderShowsItsColour()
{
    // Two columns with the item in the second, so a header that always reads section 0 would not
    // find this title or its colour.
    QStandardItemModel model(1, 2);
    auto *item = new QStandardItem(QStringLiteral("Height"));
    item->setForeground(QBrush(QColor(200, 0, 0)));
    // The model takes ownership of the item, so it is not deleted here.
    model.setHorizontalHeaderItem(1, item);
    ColumnProbe header;
    header.setModel(&model);
    TbnRecordingDevice device(QSize(300, 60));
    {
        QPainter painter(&device);
        header.paintSection(&painter, QRect(0, 0, 120, 24), 1);
    }
    const auto texts = device.items(TbnRecordedItem::Text);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().text, QStringLiteral("Height"));
    QCOMPARE(texts.first().pen.color(), QColor(200, 0, 0));
}

// A column title wider than its section (the data table's caption: title, then the
// column's kind marker; the statistics table sets a font of its own) shows its
// beginning, cut at the end, and the marker line stays whole.
void TestHeaderViews::longColumnTitleShowsItsBeginning_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("width");
    const QFont plain;
    const QFont statistics(QStringLiteral("Helvetica"), 13);
    QTest::newRow("data table, narrow") << plain << 70;
    QTest::newRow("data table, wide") << plain << 150;
    QTest::newRow("statistics table") << statistics << 90;
}

void TestHeaderViews::longColumnTitleShowsItsBeginning()
{
    QFETCH(QFont, font);
    QFETCH(int, width);
    const QString title = QStringLiteral("Height h\\i of the pupils (cm) in class 7");
    QStandardItemModel model(1, 2);
    auto *item = new QStandardItem(title + QStringLiteral("\nx"));
    item->setFont(font);
    model.setHorizontalHeaderItem(1, item);
    ColumnProbe header;
    header.setModel(&model);
    // Wider than the widest section tested, 150, so a cut title is due to the section and not to
    // the edge of the device.
    TbnRecordingDevice device(QSize(400, 60));
    {
        QPainter painter(&device);
        header.paintSection(&painter, QRect(0, 0, width, 40), 1);
    }
    QStringList lines;
    QFont drawnFont;
    for (const TbnRecordedItem &t : device.items(TbnRecordedItem::Text)) {
        // Title and marker may be recorded as one text with a line break or as two texts;
        // splitting gives two lines either way.
        lines << t.text.split(QLatin1Char('\n'));
        drawnFont = t.font;
    }
    QCOMPARE(lines.size(), 2);
    // Only the statistics row sets a font that differs from the default; for the plain rows the
    // header is free to choose.
    if (item->font() != QFont())
        QCOMPARE(drawnFont.family(), font.family()); // the item's own font
    QVERIFY2(lines.at(0).startsWith(title.left(3)), qPrintable(lines.at(0)));
    QVERIFY(lines.at(0).size() < title.size());
    // Dropping the last character removes the mark of the cut: a title drawn as "Height" and one
    // mark leaves "Height", which begins the full title. A mark of several characters, such as
    // three dots, would fail.
    QVERIFY(title.startsWith(lines.at(0).chopped(1))); // the beginning, then the mark of the cut
    QCOMPARE(lines.at(1), QStringLiteral("x"));
    // Measured with the font last drawn and for the recording device, because text widths can
    // differ between devices.
    const QFontMetrics fm(drawnFont, &device);
    QVERIFY2(fm.horizontalAdvance(lines.at(0)) <= width,
             qPrintable(QStringLiteral("%1 is wider than %2").arg(lines.at(0)).arg(width)));
}

QTEST_MAIN(TestHeaderViews)
#include "tst_headerviews.moc"
