#ifndef KVABOUTDIALOG_H
#define KVABOUTDIALOG_H

#include <QDialog>

namespace Ui {
class KvAboutDialog;
}

// The program's icon, name and version, the legal notice and the makers' contacts.
class KvAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KvAboutDialog(QWidget *parent = nullptr);
    ~KvAboutDialog() override;

    Ui::KvAboutDialog *ui;
};

#endif
