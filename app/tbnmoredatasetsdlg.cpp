#include "tbnmoredatasetsdlg.h"

#include "kvdialogseam.h"
#include "tbngraphcontroltoolbar.h"
#include "tbngraphoptionsdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton *makeDataSetButton(QWidget *parent, int n)
{
    auto *button = new QPushButton(QStringLiteral("PushButton"), parent);
    button->setObjectName(QStringLiteral("dataSet%1").arg(n));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(39, 39);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    return button;
}

} // namespace

TbnMoreDatasetsDlg::TbnMoreDatasetsDlg(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TbnMoreDatasetsDlg"));
    resize(400, 191);
    setWindowTitle(tr("Data Sets"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);

    // The six series the toolbar shows, as it shows them.
    auto *gridLayout_2 = new QGridLayout;
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    for (int i = 0; i < 6; ++i) {
        buttons[i] = makeDataSetButton(this, i + 1);
        gridLayout_2->addWidget(buttons[i], i / 2, i % 2);
    }
    horizontalLayout->addLayout(gridLayout_2);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(0);
    line->setMidLineWidth(4);
    horizontalLayout->addWidget(line);

    // The other eighteen, numbered down the columns.
    auto *gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    for (int i = 6; i < ButtonCount; ++i) {
        buttons[i] = makeDataSetButton(this, i + 1);
        const int k = i - 6;
        gridLayout->addWidget(buttons[i], k % 3, k / 3);
    }
    horizontalLayout->addLayout(gridLayout);
    verticalLayout->addLayout(horizontalLayout);

    auto *line_2 = new QFrame(this);
    line_2->setObjectName(QStringLiteral("line_2"));
    line_2->setFrameShape(QFrame::HLine);
    line_2->setFrameShadow(QFrame::Sunken);
    line_2->setMidLineWidth(4);
    verticalLayout->addWidget(line_2);

    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    horizontalLayout_2->addWidget(ok);
    verticalLayout->addLayout(horizontalLayout_2);

    refreshButtons();

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    void (TbnMoreDatasetsDlg::*const clickSlots[ButtonCount])() = {
        &TbnMoreDatasetsDlg::dataSet1,
        &TbnMoreDatasetsDlg::dataSet2,
        &TbnMoreDatasetsDlg::dataSet3,
        &TbnMoreDatasetsDlg::dataSet4,
        &TbnMoreDatasetsDlg::dataSet5,
        &TbnMoreDatasetsDlg::dataSet6,
        &TbnMoreDatasetsDlg::dataSet7,
        &TbnMoreDatasetsDlg::dataSet8,
        &TbnMoreDatasetsDlg::dataSet9,
        &TbnMoreDatasetsDlg::dataSet10,
        &TbnMoreDatasetsDlg::dataSet11,
        &TbnMoreDatasetsDlg::dataSet12,
        &TbnMoreDatasetsDlg::dataSet13,
        &TbnMoreDatasetsDlg::dataSet14,
        &TbnMoreDatasetsDlg::dataSet15,
        &TbnMoreDatasetsDlg::dataSet16,
        &TbnMoreDatasetsDlg::dataSet17,
        &TbnMoreDatasetsDlg::dataSet18,
        &TbnMoreDatasetsDlg::dataSet19,
        &TbnMoreDatasetsDlg::dataSet20,
        &TbnMoreDatasetsDlg::dataSet21,
        &TbnMoreDatasetsDlg::dataSet22,
        &TbnMoreDatasetsDlg::dataSet23,
        &TbnMoreDatasetsDlg::dataSet24};
    void (TbnMoreDatasetsDlg::*const contextSlots[ButtonCount])(const QPoint &) = {
        &TbnMoreDatasetsDlg::dataSet1Context,
        &TbnMoreDatasetsDlg::dataSet2Context,
        &TbnMoreDatasetsDlg::dataSet3Context,
        &TbnMoreDatasetsDlg::dataSet4Context,
        &TbnMoreDatasetsDlg::dataSet5Context,
        &TbnMoreDatasetsDlg::dataSet6Context,
        &TbnMoreDatasetsDlg::dataSet7Context,
        &TbnMoreDatasetsDlg::dataSet8Context,
        &TbnMoreDatasetsDlg::dataSet9Context,
        &TbnMoreDatasetsDlg::dataSet10Context,
        &TbnMoreDatasetsDlg::dataSet11Context,
        &TbnMoreDatasetsDlg::dataSet12Context,
        &TbnMoreDatasetsDlg::dataSet13Context,
        &TbnMoreDatasetsDlg::dataSet14Context,
        &TbnMoreDatasetsDlg::dataSet15Context,
        &TbnMoreDatasetsDlg::dataSet16Context,
        &TbnMoreDatasetsDlg::dataSet17Context,
        &TbnMoreDatasetsDlg::dataSet18Context,
        &TbnMoreDatasetsDlg::dataSet19Context,
        &TbnMoreDatasetsDlg::dataSet20Context,
        &TbnMoreDatasetsDlg::dataSet21Context,
        &TbnMoreDatasetsDlg::dataSet22Context,
        &TbnMoreDatasetsDlg::dataSet23Context,
        &TbnMoreDatasetsDlg::dataSet24Context};
    for (int i = 0; i < ButtonCount; ++i) {
        connect(buttons[i], &QPushButton::clicked, this, clickSlots[i]);
        connect(buttons[i], &QWidget::customContextMenuRequested, this, contextSlots[i]);
    }
}

void TbnMoreDatasetsDlg::setDocument(TabulonData3 *document, KvUndoStack *undoStack)
{
    doc = document;
    undo = undoStack;
}

QPushButton *TbnMoreDatasetsDlg::dataSetButton(int n) const
{
    return n >= 1 && n <= ButtonCount ? buttons[n - 1] : nullptr;
}

void TbnMoreDatasetsDlg::refreshButtons()
{
    TabulonData3 *d = document();
    if (!d)
        return;
    for (int i = 0; i < ButtonCount; ++i)
        TbnGraphControlToolbar::paintDataSetButton(d, buttons[i], i, TwoCharPointSize);
}

void TbnMoreDatasetsDlg::update()
{
    refreshButtons();
    QDialog::update();
}

void TbnMoreDatasetsDlg::rightClickDataset(QPoint globalPos, int ds)
{
    if (!document() || ds < 1 || ds > ButtonCount)
        return;
    QMenu menu;
    QAction *clear = menu.addAction(tr("Clear"));
    QAction *chosen = KvDialogSeam::popup(&menu, globalPos);
    if (!document() || !chosen || chosen != clear)
        return;
    // Here the series keeps its graph type.
    TbnGraphControlToolbar::clearDataSet(document(), undoStack(), ds - 1, true);
    update();
}

void TbnMoreDatasetsDlg::modifyDataset(int ds)
{
    TabulonData3 *d = document();
    if (!d)
        return;
    // The series' buttons show the page as it is after the dialog, also after Cancel:
    // "Set As Default" has written into the page by then.
    TbnOptionsChangeMark mark(d, nullptr);
    TbnGraphOptionsDlg dialog(d, -1, ds, -1, nullptr);
    const bool accepted = KvDialogSeam::exec(&dialog) == QDialog::Accepted;
    if (!document())
        return;
    const bool changed = mark.commit();
    propertiesChangedPage = propertiesChangedPage || changed;
    if (changed || accepted)
        update();
}

void TbnMoreDatasetsDlg::dataSet1() { modifyDataset(0); }
void TbnMoreDatasetsDlg::dataSet2() { modifyDataset(1); }
void TbnMoreDatasetsDlg::dataSet3() { modifyDataset(2); }
void TbnMoreDatasetsDlg::dataSet4() { modifyDataset(3); }
void TbnMoreDatasetsDlg::dataSet5() { modifyDataset(4); }
void TbnMoreDatasetsDlg::dataSet6() { modifyDataset(5); }
void TbnMoreDatasetsDlg::dataSet7() { modifyDataset(6); }
void TbnMoreDatasetsDlg::dataSet8() { modifyDataset(7); }
void TbnMoreDatasetsDlg::dataSet9() { modifyDataset(8); }
void TbnMoreDatasetsDlg::dataSet10() { modifyDataset(9); }
void TbnMoreDatasetsDlg::dataSet11() { modifyDataset(10); }
void TbnMoreDatasetsDlg::dataSet12() { modifyDataset(11); }
void TbnMoreDatasetsDlg::dataSet13() { modifyDataset(12); }
void TbnMoreDatasetsDlg::dataSet14() { modifyDataset(13); }
void TbnMoreDatasetsDlg::dataSet15() { modifyDataset(14); }
void TbnMoreDatasetsDlg::dataSet16() { modifyDataset(15); }
void TbnMoreDatasetsDlg::dataSet17() { modifyDataset(16); }
void TbnMoreDatasetsDlg::dataSet18() { modifyDataset(17); }
void TbnMoreDatasetsDlg::dataSet19() { modifyDataset(18); }
void TbnMoreDatasetsDlg::dataSet20() { modifyDataset(19); }
void TbnMoreDatasetsDlg::dataSet21() { modifyDataset(20); }
void TbnMoreDatasetsDlg::dataSet22() { modifyDataset(21); }
void TbnMoreDatasetsDlg::dataSet23() { modifyDataset(22); }
void TbnMoreDatasetsDlg::dataSet24() { modifyDataset(23); }

void TbnMoreDatasetsDlg::contextAt(int n, const QPoint &pos)
{
    if (QPushButton *button = dataSetButton(n))
        rightClickDataset(button->mapToGlobal(pos), n);
}

void TbnMoreDatasetsDlg::dataSet1Context(const QPoint &pos) { contextAt(1, pos); }
void TbnMoreDatasetsDlg::dataSet2Context(const QPoint &pos) { contextAt(2, pos); }
void TbnMoreDatasetsDlg::dataSet3Context(const QPoint &pos) { contextAt(3, pos); }
void TbnMoreDatasetsDlg::dataSet4Context(const QPoint &pos) { contextAt(4, pos); }
void TbnMoreDatasetsDlg::dataSet5Context(const QPoint &pos) { contextAt(5, pos); }
void TbnMoreDatasetsDlg::dataSet6Context(const QPoint &pos) { contextAt(6, pos); }
void TbnMoreDatasetsDlg::dataSet7Context(const QPoint &pos) { contextAt(7, pos); }
void TbnMoreDatasetsDlg::dataSet8Context(const QPoint &pos) { contextAt(8, pos); }
void TbnMoreDatasetsDlg::dataSet9Context(const QPoint &pos) { contextAt(9, pos); }
void TbnMoreDatasetsDlg::dataSet10Context(const QPoint &pos) { contextAt(10, pos); }
void TbnMoreDatasetsDlg::dataSet11Context(const QPoint &pos) { contextAt(11, pos); }
void TbnMoreDatasetsDlg::dataSet12Context(const QPoint &pos) { contextAt(12, pos); }
void TbnMoreDatasetsDlg::dataSet13Context(const QPoint &pos) { contextAt(13, pos); }
void TbnMoreDatasetsDlg::dataSet14Context(const QPoint &pos) { contextAt(14, pos); }
void TbnMoreDatasetsDlg::dataSet15Context(const QPoint &pos) { contextAt(15, pos); }
void TbnMoreDatasetsDlg::dataSet16Context(const QPoint &pos) { contextAt(16, pos); }
void TbnMoreDatasetsDlg::dataSet17Context(const QPoint &pos) { contextAt(17, pos); }
void TbnMoreDatasetsDlg::dataSet18Context(const QPoint &pos) { contextAt(18, pos); }
void TbnMoreDatasetsDlg::dataSet19Context(const QPoint &pos) { contextAt(19, pos); }
void TbnMoreDatasetsDlg::dataSet20Context(const QPoint &pos) { contextAt(20, pos); }
void TbnMoreDatasetsDlg::dataSet21Context(const QPoint &pos) { contextAt(21, pos); }
void TbnMoreDatasetsDlg::dataSet22Context(const QPoint &pos) { contextAt(22, pos); }
void TbnMoreDatasetsDlg::dataSet23Context(const QPoint &pos) { contextAt(23, pos); }
void TbnMoreDatasetsDlg::dataSet24Context(const QPoint &pos) { contextAt(24, pos); }
