#ifndef KVUPDATEAVAILABLEDLG_H
#define KVUPDATEAVAILABLEDLG_H

#include <QDialog>
#include <QString>

namespace Ui {
class KvUpdateAvailableDlg;
}

// Tells the user that a newer version can be downloaded, with buttons that open the
// download and what's-new pages the makers' server named.
class KvUpdateAvailableDlg : public QDialog
{
    Q_OBJECT

public:
    explicit KvUpdateAvailableDlg(QWidget *parent = nullptr);
    ~KvUpdateAvailableDlg() override;

    void setVersions(int major, int minor);
    void setMajorUpgrade(int major);

    QString downloadAddress;
    QString whatsNewAddress;
    Ui::KvUpdateAvailableDlg *ui;

public slots:
    void download();
    void whatsNew();
};

#endif
