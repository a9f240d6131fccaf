/*
 * Builds a small page that edits the fill of one pie sector, kept as the brush of a point in the
 * first data set. updateWidgets() splits that brush into style, colour and opacity, and
 * updateData() joins the three controls into a new brush. It has to be loaded before it is stored,
 * or the controls' starting states would become the sector's fill.
 */
#include "tbnpagesectorproperties.h"

#include "kvcolorbutton.h"
#include "kvoptiontabulon3.h"
#include "kvstylecombos.h"
#include "tbnpageforms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

using namespace TbnPageForms;

TbnPageSectorProperties::TbnPageSectorProperties(KvOptionTabulon3 *options, int pointIndex,
                                                 QWidget *parent)
    : KvPropertiesPage(parent)
    , options(options)
    , point(pointIndex)
{
    setObjectName(QStringLiteral("TbnPageSectorProperties"));
    resize(159, 134);
    setWindowTitle(tr("Sector Color"));

    auto *page = boxLayout<QVBoxLayout>(this, "verticalLayout");
    groupBox = new QGroupBox(tr("Brush"), this);
    groupBox->setObjectName(QStringLiteral("groupBox_4"));
    auto *column = boxLayout<QVBoxLayout>(groupBox, "verticalLayout_2");
    auto *row = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout", 6, 0);
    brushStyle = new KvShadeStyleCombo(groupBox);
    brushStyle->setObjectName(QStringLiteral("brushStyle"));
    row->addWidget(brushStyle);
    brushColor = new KvColorButton(groupBox);
    brushColor->setObjectName(QStringLiteral("brushColor"));
    row->addWidget(brushColor);
    column->addLayout(row);
    opacityLabel = new QLabel(tr("Opacity"), groupBox);
    opacityLabel->setObjectName(QStringLiteral("label_9"));
    opacityLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(opacityLabel);
    brushOpacity = new QSlider(Qt::Horizontal, groupBox);
    brushOpacity->setObjectName(QStringLiteral("brushOpacity"));
    // The range is that of a QColor's alpha, so values pass unscaled: 0 is fully transparent, 255
    // opaque and 128 about half.
    brushOpacity->setRange(0, 255);
    column->addWidget(brushOpacity);
    page->addWidget(groupBox);
    // The page is shown in a stack taller than its form: the box keeps its own height.
    page->addStretch();
}

void TbnPageSectorProperties::update()
{
    updateData();
    updateWidgets();
}

void TbnPageSectorProperties::updateWidgets()
{
    // A negative index means that no point is chosen; the controls then keep what they show.
    if (!options || point < 0)
        return;
    const QBrush brush = options->dataSets[0].pointBrush(point);
    kvSelectItemData(brushStyle, static_cast<int>(brush.style()));
    brushColor->setColor(brush.color());
    brushOpacity->setValue(brush.color().alpha());
}

void TbnPageSectorProperties::updateData()
{
    // Without a point there is no sector to give a fill.
    if (!options || point < 0)
        return;
    // A reference, so that setPointBrush() below changes the record and not a copy.
    KvOptionDataSet &series = options->dataSets[0];
    QColor colour = brushColor->color;
    // The slider decides the opacity, replacing whatever alpha the button's colour carries.
    colour.setAlpha(brushOpacity->value());
    // The point's present style serves as the fallback when the combo box has no current entry to
    // offer.
    const int keepStyle = static_cast<int>(series.pointBrush(point).style());
    QBrush brush(colour, static_cast<Qt::BrushStyle>(kvCurrentItemData(brushStyle, keepStyle)));
    series.setPointBrush(point, brush);
}
