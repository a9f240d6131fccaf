/*
 * Builds a small form for one graph title and binds it to the document through four pointers:
 * text, equation flag, font and colour. The constructor picks the pointers from the region number
 * and fills the controls once; accept() writes the controls back through the same pointers. They
 * point straight into the document's options, so the document must stay alive for as long as the
 * dialog is in use.
 */
#include "tbngraphtitledlg.h"

#include "kvformparts.h"
#include "kvoptiontabulon3.h"
#include "tabulondata3.h"
#include "tbnpageforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kvcolorbutton.h"

using namespace TbnPageForms;

TbnGraphTitleDlg::TbnGraphTitleDlg(TabulonData3 *document, int region, QWidget *parent)
    : QDialog(parent)
    , document(document)
    , titleRegion(region)
{
    setObjectName(QStringLiteral("TbnGraphTitleDlg"));
    resize(205, 126);
    setWindowTitle(tr("Edit Title"));

    auto *column = boxLayout<QVBoxLayout>(this, "verticalLayout");
    // The rows get no owner because the dialog already has its layout in column; addLayout() takes
    // them over. Their margin of 0 keeps them from adding to the 11 pixels that column puts round
    // the form.
    auto *textRow = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout", 6, 0);
    title = new QLineEdit(this);
    title->setObjectName(QStringLiteral("title"));
    textRow->addWidget(title);
    titleEqn = kvCheckBox(this, "titleEqn", tr("Eqn"));
    textRow->addWidget(titleEqn);
    column->addLayout(textRow);

    font = KvFontRow::create(this, QStringLiteral("titleFontName"),
                             QStringLiteral("titleFontSize"), QStringLiteral("titleBold"),
                             QStringLiteral("titleItalic"), QStringLiteral("titleColor"));
    column->addWidget(font.name);
    auto *sizeRow = boxLayout<QHBoxLayout>(nullptr, "horizontalLayout_2", 2, 0);
    sizeRow->addWidget(font.size);
    sizeRow->addWidget(font.bold);
    sizeRow->addWidget(font.italic);
    sizeRow->addWidget(font.color);
    column->addLayout(sizeRow);

    buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &TbnGraphTitleDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &TbnGraphTitleDlg::reject);

    // Returning here, or in the default case below, leaves the four pointers null, so editsTitle()
    // is false and accept() just closes the dialog.
    if (!document)
        return;
    KvOptionTabulon3 &options = document->options;
    KvOptionAxis &x = options.plane.xAxis;
    KvOptionAxis &y = options.plane.yAxis;
    QString caption;
    // A case has to set all four pointers, since the code after the switch dereferences them
    // without a test. Region 9, for example, binds the NotateEnd fields of the x axis and sets the
    // caption "x Axis End".
    switch (region) {
    case 0:
        text = &options.title;
        equation = &options.General_TitleEqn;
        titleFont = &options.General_TitleFont;
        colour = &options.General_TitleFont_Color;
        caption = tr("Edit Title");
        break;
    case 8:
        text = &x.NotateMid;
        equation = &x.NotateMidEqn;
        titleFont = &x.NotateMidFont;
        colour = &x.notateMidColor;
        caption = tr("x Axis Mid");
        break;
    case 9:
        text = &x.NotateEnd;
        equation = &x.NotateEndEqn;
        titleFont = &x.NotateEndFont;
        colour = &x.notateEndColor;
        caption = tr("x Axis End");
        break;
    case 13:
        text = &y.NotateMid;
        equation = &y.NotateMidEqn;
        titleFont = &y.NotateMidFont;
        colour = &y.notateMidColor;
        caption = tr("y Axis Mid");
        break;
    case 14:
        text = &y.NotateEnd;
        equation = &y.NotateEndEqn;
        titleFont = &y.NotateEndFont;
        colour = &y.notateEndColor;
        caption = tr("y Axis End");
        break;
    default:
        return;
    }

    font.fill(*titleFont, *colour);
    title->setText(*text);
    titleEqn->setChecked(*equation);
    setWindowTitle(caption);
}

bool TbnGraphTitleDlg::editsTitle() const
{
    return text && equation && titleFont && colour;
}

void TbnGraphTitleDlg::accept()
{
    if (editsTitle()) {
        font.read(*titleFont, *colour);
        *text = title->text();
        *equation = titleEqn->isChecked();
    }
    // The base class closes the dialog, so this comes last: the document is already up to date
    // when the caller's modal call returns.
    QDialog::accept();
}
