#include "kventerformuladlg.h"
#include "ui_kventerformuladlg.h"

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
    return ui->columnLabel->text() + ui->formula->text();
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
