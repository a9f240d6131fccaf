#include "kventerformuladlg.h"
#include "ui_kventerformuladlg.h"

#include "kvutilities.h"
#include "vmrequation.h"
#include "vmroptions.h"

#include <QPainter>

KvEnterFormulaDlg::KvEnterFormulaDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::KvEnterFormulaDlg)
{
    ui->setupUi(this);
    // The preview is painted by the dialog beneath the area: the area must let it show.
    ui->equationwidget->setAutoFillBackground(false);
    connect(ui->formula, &QLineEdit::textChanged, this, [this] { update(); });
    // A formula is written left to right, in every locale.
    ui->formula->setLayoutDirection(Qt::LeftToRight);
    connect(ui->formula, &QLineEdit::textEdited, this, &KvEnterFormulaDlg::keepLeftToRight);
    connect(ui->formula, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // The cursor stays between the marks around a formula shown left to right, so
        // that what is typed at either end goes inside them.
        QLineEdit *field = ui->formula;
        const QString shown = field->text();
        if (field->hasSelectedText() || leftToRightWritten(shown).size() == shown.size())
            return;
        if (now < 1)
            field->setCursorPosition(1);
        else if (now > shown.size() - 1)
            field->setCursorPosition(shown.size() - 1);
    });
}

KvEnterFormulaDlg::~KvEnterFormulaDlg()
{
    delete ui;
}

QLabel *KvEnterFormulaDlg::columnLabel() const
{
    return ui->columnLabel;
}

QLineEdit *KvEnterFormulaDlg::formula() const
{
    return ui->formula;
}

QString KvEnterFormulaDlg::formulaText() const
{
    return leftToRightWritten(ui->formula->text());
}

void KvEnterFormulaDlg::setFormulaText(const QString &text)
{
    ui->formula->setText(leftToRightShown(text));
}

void KvEnterFormulaDlg::keepLeftToRight()
{
    // An edit may take a mark away (a whole selection typed over) or bring in digits
    // that need them: the field shows the formula as written again, the cursor where
    // it was among the formula's own characters.
    QLineEdit *field = ui->formula;
    const QString shown = field->text();
    const QString written = leftToRightWritten(shown);
    const QString wanted = leftToRightShown(written);
    if (wanted == shown)
        return;
    const int cursor = leftToRightWritten(shown.left(field->cursorPosition())).size()
        + (wanted.size() > written.size() ? 1 : 0);
    field->setText(wanted);
    field->setCursorPosition(cursor);
}

QCheckBox *KvEnterFormulaDlg::formulaColumn() const
{
    return ui->forumlaColumn;
}

QRect KvEnterFormulaDlg::previewRect() const
{
    QWidget *area = ui->equationwidget;
    return QRect(area->mapTo(this, QPoint(0, 0)), area->size());
}

QString KvEnterFormulaDlg::previewText() const
{
    return ui->columnLabel->text() + formulaText();
}

void KvEnterFormulaDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect area = previewRect();
    VmrOptions options(VmrProfileCompact);
    VmrEquation equation;
    equation.setText(previewText(), options);
    equation.horizontalAlignment = Qt::AlignHCenter;
    equation.verticalAlignment = Qt::AlignVCenter;
    const QPoint centre = area.center();
    equation.draw(&painter, centre.x(), centre.y(), options);
}
