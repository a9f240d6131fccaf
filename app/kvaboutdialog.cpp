/*
 * Fills the form's labels from shared constants once, at construction; after that the dialog only
 * waits for its ok button.
 */
#include "kvaboutdialog.h"
#include "tbnconstants.h"
#include "ui_kvaboutdialog.h"

#include <QPixmap>

// The program's pictures live in the application library; load them before the icon.
static void loadProgramResources()
{
    Q_INIT_RESOURCE(tabulon3);
}

KvAboutDialog::KvAboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui::KvAboutDialog)
{
    loadProgramResources();
    // Creates the widgets; until it has run, the pointers in ui used below are not set.
    ui->setupUi(this);
    const QString name = QLatin1String(appName);
    // The second number is padded to three digits, so 3, 7 and 1 read "V3.007.1".
    ui->product->setText(QStringLiteral("%1 - V%2.%3.%4")
                             .arg(name)
                             .arg(3)
                             .arg(7, 3, 10, QLatin1Char('0'))
                             .arg(1));
    // Fits the picture inside 32 by 32 without distortion: 64 by 48 becomes 32 by 24.
    ui->icon->setPixmap(QPixmap(QLatin1String(appIconResource))
                            .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->copyright->setText(QStringLiteral("  ") + tr(legalNotice));
    ui->address1->setText(QLatin1String(makerAddressLines[0]));
    ui->address2->setText(QLatin1String(makerAddressLines[1]));
    ui->address3->setText(QLatin1String(makerAddressLines[2]));
    ui->label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(makerSiteUrl)));
    ui->email->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(QLatin1String(makerEmail)));
    ui->phone->setText(tr(makerVoicemail));
    ui->fax->setText(tr(makerFax));
    setWindowTitle(name + QLatin1Char(' ') + QString::number(3));
    connect(ui->ok, &QPushButton::clicked, this, &QDialog::accept);
}

KvAboutDialog::~KvAboutDialog()
{
    // Frees only the struct of pointers; the widgets are the dialog's children and go with it.
    delete ui;
}
