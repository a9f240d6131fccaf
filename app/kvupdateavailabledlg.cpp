/*
 * Announces a newer version in a dialog and opens its web pages on request. The constructor puts
 * the program name into the form's texts; the caller then sets the version numbers and the two
 * public addresses, which are read only when a button is clicked. For a major upgrade some of
 * those texts are replaced afterwards.
 */
#include "kvupdateavailabledlg.h"
#include "kvupdatechecker.h"
#include "tbnconstants.h"
#include "ui_kvupdateavailabledlg.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

QString threeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Opens a page the server named; anything but a web address is left alone.
void openWebPage(const QString &address)
{
    // An address left empty has no host, fails this check and opens nothing.
    if (KvUpdateChecker::isWebAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace

KvUpdateAvailableDlg::KvUpdateAvailableDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::KvUpdateAvailableDlg)
{
    ui->setupUi(this);
    const QString name = QLatin1String(appName);
    ui->newVersion->setText(ui->newVersion->text().arg(name));
    ui->download->setText(ui->download->text().arg(name));
    ui->closeFirst->setText(ui->closeFirst->text().arg(name));
    connect(ui->OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->download, &QPushButton::clicked, this, &KvUpdateAvailableDlg::download);
    connect(ui->whatsNew, &QPushButton::clicked, this, &KvUpdateAvailableDlg::whatsNew);
}

KvUpdateAvailableDlg::~KvUpdateAvailableDlg()
{
    delete ui;
}

void KvUpdateAvailableDlg::setVersions(int major, int minor)
{
    // Minor numbers are padded to three digits: setVersions(3, 12) shows 3.007 against 3.012.
    ui->versionCompare->setText(
        tr("Current Version %1.%2   -  New Version  %3.%4")
            .arg(QString::number(3), threeDigits(7), QString::number(major), threeDigits(minor)));
}

// Leaves the version comparison from setVersions in place.
void KvUpdateAvailableDlg::setMajorUpgrade(int major)
{
    ui->label->setText(tr("%1 %2 Available").arg(QLatin1String(appName)).arg(major));
    ui->newVersion->setText(tr("A new MAJOR version update is available for download"));
    ui->closeFirst->setText(
        tr("A new major version is a separate upgrade: it installs beside this one."));
}

void KvUpdateAvailableDlg::download()
{
    openWebPage(downloadAddress);
}

void KvUpdateAvailableDlg::whatsNew()
{
    openWebPage(whatsNewAddress);
}
