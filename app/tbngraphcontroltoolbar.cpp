/*
 * Runs the column of buttons that shows and edits the data series of one graph page. Each handler
 * follows one path: fetch the document, take a TbnOptionsChangeMark, run a dialog or menu, check
 * that the document is still there, commit the mark, then repaint the buttons and emit notify
 * where the page has to follow. The mark compares the options byte by byte, so the page counts as
 * modified only when something really differs. A button's look is worked out by
 * TbnDataSetButtonLook and drawn into its icon.
 */
#include "tbngraphcontroltoolbar.h"
#include "tbngraphtitledlg.h"

#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvoptionsresources.h"
#include "kvundo.h"
#include "kvutilities.h"
#include "qrightclickpushbutton.h"
#include "tabulondata3.h"
#include "tbngraphoptionsdlg.h"
#include "tbngraphselectdlg.h"
#include "tbnmoredatasetsdlg.h"

#include <QBuffer>
#include <QDataStream>
#include <QDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// A double click on a title of the page opens its own small editor.
int runTitleEditor(TabulonData3 *document, int region)
{
    // The result tells OK from Cancel, but editTitle does not use it: it lets the change mark find
    // out whether anything was edited.
    TbnGraphTitleDlg dialog(document, region, nullptr);
    return KvDialogSeam::exec(&dialog);
}
} // namespace

namespace {

bool isAccepted(int result)
{
    return result == QDialog::Accepted;
}

// The size of a label's font: one character large, two smaller, longer labels by how
// many columns the series takes.
int labelPointSize(int length, int columnCount, int twoCharPointSize)
{
    // The length counts the carriage returns between column names as well: "A\rB" has length 3, so
    // a series of two columns gets size 6. A three-letter name of a single column falls to the
    // default, 8.
    if (length == 1)
        return 18;
    if (length == 2)
        return twoCharPointSize;
    switch (columnCount) {
    case 2: return 6;
    case 3: return 5;
    default: return 8;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// TbnDataSetButtonLook

TbnDataSetButtonLook TbnDataSetButtonLook::of(TabulonData3 *document, int index,
                                              const QFont &base, int twoCharPointSize)
{
    TbnDataSetButtonLook look;
    look.font = base;
    look.font.setFamily(QStringLiteral("Arial"));
    look.font.setWeight(QFont::Bold);
    // An index without a series gives a plain white square with no label, so a caller need not
    // check the range first.
    if (!document || index < 0 || index >= KvOptionTabulon3::DataSetCount) {
        look.background = look.textColor = QColor(255, 255, 255);
        return look;
    }

    const KvOptionDataSet &series = document->options.dataSets[index];
    look.label = document->dataSetLabel(index);
    // An empty label leaves the size of the base font as it is; draw stops before the text in that
    // case.
    if (!look.label.isEmpty())
        look.font.setPointSize(
            labelPointSize(look.label.length(), series.columnCount(), twoCharPointSize));

    look.background = series.displayColor();
    // Dark backgrounds get white text. A pure red of 255, 0, 0 sums to 255 and takes white; a grey
    // of 100, 100, 100 sums to exactly 300 and takes black.
    const int sum = look.background.red() + look.background.green() + look.background.blue();
    look.textColor = sum < 300 ? QColor(255, 255, 255) : QColor(0, 0, 0);
    // A first column of -1 marks a series without data, the state clearDataSet leaves behind. Its
    // own colour gives way to pale grey, with a label only just lighter than the square.
    if (series.columns[0] == -1) {
        look.background = QColor(230, 230, 230);
        look.textColor = QColor(245, 245, 245);
    }
    // This test comes last because it overrides both colour choices above: a series that is not
    // available yet is white on white, so its label is still drawn but cannot be seen.
    look.enabled = index < document->options.availableDataSetCount();
    if (!look.enabled)
        look.background = look.textColor = QColor(255, 255, 255);
    return look;
}

// The square is filled even when there is no label, so a cleared or unavailable series still
// covers what was there before.
void TbnDataSetButtonLook::draw(QPainter *painter, int side) const
{
    if (!painter)
        return;
    const QRect square(0, 0, side, side);
    painter->fillRect(square, background);
    if (label.isEmpty())
        return;
    painter->setFont(font);
    painter->setPen(textColor);
    // Long column names stand on lines of their own; each is cut to the square.
    const QFontMetricsF metrics(font, painter->device());
    // The label separates its column names with carriage returns, while drawText breaks lines at a
    // newline; hence the split here and the join below. Eliding line by line keeps one long name
    // from swallowing the others.
    QStringList lines = label.split(QLatin1Char('\r'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, side);
    painter->drawText(square, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------
// TbnOptionsChangeMark

TbnOptionsChangeMark::TbnOptionsChangeMark(TabulonData3 *document, KvGraphicBase *page)
    : document(document)
    , page(page)
    , before(snapshot(document))
{
}

// Turns the options into bytes, so that two states can be compared without a field-by-field test.
// Without a document the result is empty both before and after, and commit then reports no change.
// An option that is not written here can change without the page being marked.
QByteArray TbnOptionsChangeMark::snapshot(TabulonData3 *document)
{
    QByteArray bytes;
    if (!document)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(QDataStream::Qt_4_6);
    // Writing stamps the block's tag; the tag the document was read with stays.
    const QString tag = document->options.versionTag;
    document->options.writeStream(out);
    document->options.versionTag = tag;
    // Not in the stored block, but the graph type of new series follows it.
    out << qint32(document->options.General_StartGraphType);
    // Nor is the type of a series without its columns, which the graph-type button shows.
    out << qint32(document->options.currentDataSet()->graphType);
    return bytes;
}

bool TbnOptionsChangeMark::commit()
{
    const QByteArray after = snapshot(document);
    if (after == before)
        return false;
    // The new state becomes the one to compare with, so a second commit reports only what changed
    // since the first.
    before = after;
    if (page)
        page->setModified(true);
    return true;
}

// ---------------------------------------------------------------------------------------
// TbnGraphControlToolbar

TbnGraphControlToolbar::TbnGraphControlToolbar(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TbnGraphControlToolbar"));
    kvInitOptionsResources();

    resize(ToolbarWidth, 246);
    setMinimumWidth(ToolbarWidth);
    setMaximumWidth(ToolbarWidth);
    QPalette white = palette();
    const QBrush whiteBrush(QColor(255, 255, 255), Qt::SolidPattern);
    // The disabled group is set too; otherwise the button of an unavailable series would stand on
    // the style's grey instead of white.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setBrush(group, QPalette::Button, whiteBrush);
        white.setBrush(group, QPalette::Base, whiteBrush);
        white.setBrush(group, QPalette::Window, whiteBrush);
    }
    setPalette(white);
    setWindowOpacity(1.0);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    graphType = new QRightClickPushButton(this);
    graphType->setObjectName(QStringLiteral("graphType"));
    graphType->setFixedSize(80, 80);
    graphType->setIconSize(QSize(72, 72));
    graphType->setFlat(false);
    graphType->setIcon(QIcon(QStringLiteral(":/graphtypes/graphhistostacked.png")));
    // With this policy Qt delivers right clicks to the button itself instead of passing a context
    // menu event to the parent, which rightClicked relies on.
    graphType->setContextMenuPolicy(Qt::PreventContextMenu);
    horizontalLayout->addWidget(graphType);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    auto *gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(2);
    // Two buttons to a row: i = 3 goes to row 1, column 1. Object names count from 1, the array
    // from 0.
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QPushButton(QStringLiteral("PushButton"), this);
        button->setObjectName(QStringLiteral("dataSet%1").arg(i + 1));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFixedSize(39, 39);
        // Makes the button emit customContextMenuRequested, which the connections at the end of
        // the constructor lead to the Clear menu.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        gridLayout->addWidget(button, i / 2, i % 2);
        buttons[i] = button;
    }
    verticalLayout->addLayout(gridLayout);

    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(2);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    more = new QPushButton(tr("More >>"), this);
    more->setObjectName(QStringLiteral("more"));
    more->setMinimumWidth(72);
    more->setMaximumWidth(80);
    more->setFlat(true);
    horizontalLayout_2->addWidget(more);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setAutoFillBackground(true);
    // No document is set yet, so this returns at once; the buttons get their real look at the
    // first refresh after setDocument.
    refreshButtons();

    connect(graphType, &QPushButton::clicked, this, &TbnGraphControlToolbar::changeGraphType);
    connect(graphType, &QRightClickPushButton::rightClicked, this,
            &TbnGraphControlToolbar::changeGraphType);
    // The order of both tables must match the buttons: entry i serves buttons[i]. The click slots
    // pass on an index from 0, the context slots a number from 1.
    void (TbnGraphControlToolbar::*const clickSlots[ButtonCount])() = {
        &TbnGraphControlToolbar::dataSet1, &TbnGraphControlToolbar::dataSet2,
        &TbnGraphControlToolbar::dataSet3, &TbnGraphControlToolbar::dataSet4,
        &TbnGraphControlToolbar::dataSet5, &TbnGraphControlToolbar::dataSet6};
    void (TbnGraphControlToolbar::*const contextSlots[ButtonCount])(const QPoint &) = {
        &TbnGraphControlToolbar::dataSet1Context, &TbnGraphControlToolbar::dataSet2Context,
        &TbnGraphControlToolbar::dataSet3Context, &TbnGraphControlToolbar::dataSet4Context,
        &TbnGraphControlToolbar::dataSet5Context, &TbnGraphControlToolbar::dataSet6Context};
    for (int i = 0; i < ButtonCount; ++i) {
        connect(buttons[i], &QPushButton::clicked, this, clickSlots[i]);
        connect(buttons[i], &QWidget::customContextMenuRequested, this, contextSlots[i]);
    }
    connect(more, &QPushButton::clicked, this, &TbnGraphControlToolbar::moreDatasets);
}

// Only stores the pointers. The buttons go on showing the previous page until update or
// refreshButtons is called.
void TbnGraphControlToolbar::setDocument(TabulonData3 *document, KvUndoStack *undoStack,
                                         KvGraphicBase *graphPage)
{
    doc = document;
    undo = undoStack;
    page = graphPage;
    // Remembered separately, because a null page alone cannot tell a page that has since been
    // deleted from one that was never given.
    pageGiven = graphPage != nullptr;
}

// Ask again after every dialog or menu: its event loop can delete the page, and a pointer fetched
// before would then dangle.
TabulonData3 *TbnGraphControlToolbar::document() const
{
    // The document and the undo stack go with their page.
    if (pageGiven && !page)
        return nullptr;
    return doc.data();
}

KvUndoStack *TbnGraphControlToolbar::undoStack() const
{
    if (pageGiven && !page)
        return nullptr;
    return doc ? undo : nullptr;
}

// Counts from 1 and gives null outside the range, which contextAt takes as nothing to do.
QPushButton *TbnGraphControlToolbar::dataSetButton(int n) const
{
    return n >= 1 && n <= ButtonCount ? buttons[n - 1] : nullptr;
}

void TbnGraphControlToolbar::paintDataSetButton(TabulonData3 *document, QPushButton *button,
                                                int index, int twoCharPointSize)
{
    if (!document || !button)
        return;
    const TbnDataSetButtonLook look =
        TbnDataSetButtonLook::of(document, index, button->font(), twoCharPointSize);
    button->setFont(look.font);
    // The label is part of the icon; a text left on the button would be drawn beside the square.
    button->setText(QString());
    // Before any page has painted there is no resolution to scale by yet; the button's
    // own screen stands in, so the square is never shrunk to nothing.
    QSize iconSize = dpiScaledSize(32, 32);
    if (currentLogicalDpi <= 0) {
        // Multiplying first keeps the fraction: at 144 dpi, 32 * 144 / 96 gives 48, while 144 / 96
        // in whole numbers would be 1 and leave 32.
        const int side = 32 * qMax(1, button->logicalDpiX()) / 96;
        iconSize = QSize(side, side);
    }
    button->setIconSize(iconSize);
    button->setFlat(true);
    button->setEnabled(look.enabled);
    QPixmap icon(32, 32);
    icon.fill(look.background);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&icon);
        look.draw(&painter, 32);
    }
    button->setIcon(QIcon(icon));
}

void TbnGraphControlToolbar::paintDataSetButton(QPushButton *button, int index)
{
    paintDataSetButton(document(), button, index, TwoCharPointSize);
}

// Without a document the buttons keep their last look.
void TbnGraphControlToolbar::refreshButtons()
{
    TabulonData3 *d = document();
    if (!d)
        return;
    d->applyGraphTypeIcon(graphType, -1);
    for (int i = 0; i < ButtonCount; ++i)
        paintDataSetButton(buttons[i], i);
}

// Hides QWidget::update, which is not virtual: a call through a QWidget pointer repaints but does
// not refresh the buttons. It emits no notify, so a listener may call it in answer to one without
// starting a loop.
void TbnGraphControlToolbar::update()
{
    refreshButtons();
    QWidget::update();
}

// For edits made from here: unlike update, it also tells the listeners that the page has to
// follow.
void TbnGraphControlToolbar::changed()
{
    refreshButtons();
    QWidget::update();
    emit notify();
}

// The index counts from 0. False means that there was no such series; a missing or refusing undo
// stack does not stop the clearing, it only leaves it without an undo step.
bool TbnGraphControlToolbar::clearDataSet(TabulonData3 *document, KvUndoStack *undoStack,
                                          int index, bool keepType)
{
    if (!document || index < 0 || index >= KvOptionTabulon3::DataSetCount)
        return false;
    KvOptionDataSet *series = &document->options.dataSets[index];
    // The whole series goes back on undo, columns and graph type together.
    if (undoStack && undoStack->beginGroup() == KvUndoDone) {
        // The record has to be made before the columns are overwritten below, while the series
        // still has its old values. One that the stack refuses still belongs to this function and
        // is deleted here.
        auto *record = new KvUndoEdit<KvOptionDataSet>(series);
        if (!undoStack->addRecord(record))
            delete record;
        undoStack->endGroup();
    }
    for (int &column : series->columns)
        column = -1;
    // The cleared series takes the type of the first one, so that it matches when it is filled
    // again; for index 0 this changes nothing.
    if (!keepType)
        series->graphType = document->options.dataSets[0].graphType;
    return true;
}

void TbnGraphControlToolbar::changeGraphType()
{
    TabulonData3 *d = document();
    if (!d)
        return;
    TbnOptionsChangeMark mark(d, page);
    TbnGraphSelectDlg dialog(nullptr);
    dialog.currentType = d->options.currentDataSet()->graphType;
    dialog.updateButtons();
    // "Set As Default" applies and stores the type at once while the dialog stays open.
    connect(&dialog,
            static_cast<void (TbnGraphSelectDlg::*)(TbnGraphType)>(&TbnGraphSelectDlg::setAsDefault),
            this, &TbnGraphControlToolbar::setAsDefault);
    const int result = KvDialogSeam::exec(&dialog);
    // Must come before any use of d or of the mark, whose commit reads the document.
    if (!document())
        return;
    if (isAccepted(result)) {
        d->setAllGraphTypes(dialog.currentType);
        mark.commit();
        changed();
    } else {
        // Even after Cancel the type may have changed through setAsDefault. That slot has already
        // refreshed the display, so only the mark is left to settle here.
        mark.commit();
    }
}

// An argument of -1 means that the caller addresses no region, series or point. With notifyAlways
// the page is refreshed even after a Cancel that changed nothing.
void TbnGraphControlToolbar::runOptions(int region, int dataSet, int point, bool notifyAlways)
{
    TabulonData3 *d = document();
    if (!d)
        return;
    TbnOptionsChangeMark mark(d, page);
    TbnGraphOptionsDlg dialog(d, region, dataSet, point, nullptr);
    const int result = KvDialogSeam::exec(&dialog);
    if (!document())
        return;
    // "Set As Default" and the pages left write into the page while the dialog is open,
    // so a dialog closed with Cancel can leave the page changed all the same: it is shown
    // as it now is.
    const bool differs = mark.commit();
    // The commit stands on a line of its own above: inside this condition, an earlier true operand
    // would skip it and leave the page unmarked.
    if (notifyAlways || isAccepted(result) || differs)
        changed();
}

void TbnGraphControlToolbar::modifyDataset(int ds)
{
    runOptions(-1, ds, -1, false);
}

void TbnGraphControlToolbar::dataSet1() { modifyDataset(0); }
void TbnGraphControlToolbar::dataSet2() { modifyDataset(1); }
void TbnGraphControlToolbar::dataSet3() { modifyDataset(2); }
void TbnGraphControlToolbar::dataSet4() { modifyDataset(3); }
void TbnGraphControlToolbar::dataSet5() { modifyDataset(4); }
void TbnGraphControlToolbar::dataSet6() { modifyDataset(5); }

void TbnGraphControlToolbar::contextAt(int n, const QPoint &pos)
{
    // The position is relative to the button, while the menu opens at screen coordinates.
    if (QPushButton *button = dataSetButton(n))
        rightClickDataset(button->mapToGlobal(pos), n);
}

void TbnGraphControlToolbar::dataSet1Context(const QPoint &pos) { contextAt(1, pos); }
void TbnGraphControlToolbar::dataSet2Context(const QPoint &pos) { contextAt(2, pos); }
void TbnGraphControlToolbar::dataSet3Context(const QPoint &pos) { contextAt(3, pos); }
void TbnGraphControlToolbar::dataSet4Context(const QPoint &pos) { contextAt(4, pos); }
void TbnGraphControlToolbar::dataSet5Context(const QPoint &pos) { contextAt(5, pos); }
void TbnGraphControlToolbar::dataSet6Context(const QPoint &pos) { contextAt(6, pos); }

void TbnGraphControlToolbar::rightClickDataset(QPoint globalPos, int ds)
{
    // The number counts from 1 and may go up to the count of all series, not just of the buttons
    // here; series 3 is cleared as index 2.
    if (!document() || ds < 1 || ds > KvOptionTabulon3::DataSetCount)
        return;
    QMenu menu;
    QAction *clear = menu.addAction(tr("Clear"));
    QAction *chosen = KvDialogSeam::popup(&menu, globalPos);
    // Fetched only now, since the page can go while the menu is open. A menu closed without a
    // choice gives a null action and changes nothing.
    TabulonData3 *d = document();
    if (!d || !chosen || chosen != clear)
        return;
    TbnOptionsChangeMark mark(d, page);
    clearDataSet(d, undoStack(), ds - 1, false);
    mark.commit();
    emit notify();
    refreshButtons();
    QWidget::update();
}

void TbnGraphControlToolbar::moreDatasets()
{
    TabulonData3 *d = document();
    if (!d)
        return;
    TbnOptionsChangeMark mark(d, page);
    TbnMoreDatasetsDlg dialog(this);
    dialog.setDocument(d, undoStack());
    dialog.refreshButtons();
    const int result = KvDialogSeam::exec(&dialog);
    if (!document())
        return;
    // Series cleared or edited in a dialog closed with Escape stay changed; a series'
    // Graph Properties that changed the page is shown at once, as from the toolbar.
    mark.commit();
    if (isAccepted(result) || dialog.pageChangedByProperties())
        changed();
}

void TbnGraphControlToolbar::edit(int region)
{
    runOptions(region, -1, -1, true);
}

void TbnGraphControlToolbar::editPoint(int row)
{
    // The sector page of the point.
    runOptions(16, -1, row, true);
}

void TbnGraphControlToolbar::editTitle(int region)
{
    TabulonData3 *d = document();
    if (!d)
        return;
    TbnOptionsChangeMark mark(d, page);
    runTitleEditor(d, region);
    if (!document())
        return;
    // Settled whether the editor was accepted or not; the refresh after it runs in both cases.
    mark.commit();
    changed();
}

void TbnGraphControlToolbar::setAsDefault(TbnGraphType gt)
{
    TabulonData3 *d = document();
    if (!d)
        return;
    // This mark is nested in the one changeGraphType holds while its dialog is open. Each has its
    // own snapshot, so the outer one still sees the change against the state before the dialog.
    TbnOptionsChangeMark mark(d, page);
    // Applied to the page before the settings are written, so that the stored options already
    // contain the new type.
    d->setAllGraphTypes(gt);
    d->options.writeSettings(QStringLiteral("Tbn"));
    mark.commit();
    // The type is the page's now, while the dialog stays open: its button, the page and
    // the tables show it at once, whether the dialog is then closed with OK or Cancel.
    changed();
    KvDialogSeam::beep();
}
