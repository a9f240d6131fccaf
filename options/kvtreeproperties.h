#ifndef KVTREEPROPERTIES_H
#define KVTREEPROPERTIES_H

#include <QDialog>
#include <QList>
#include <QPointer>

class KvPropertiesPage;
class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// A multi-page dialog: a list of page captions beside a stack that shows one page, with
// "Set As Default", OK and Cancel below. The dialog owns the pages it is given. A page
// writes its controls back into its record when it is left and, when it is the current
// page, on OK; Cancel writes nothing more. Subclasses add their pages in display order,
// then choose the first page with setCurrentPage.
class KvTreeProperties : public QDialog
{
    Q_OBJECT
public:
    explicit KvTreeProperties(bool showSetAsDefault, QWidget *parent = nullptr);
    ~KvTreeProperties() override;

    // Moves the page into the stack and lists it under the caption. Returns -1.
    int addPage(const QString &caption, KvPropertiesPage *page);
    virtual void setCurrentPage(KvPropertiesPage *page);

    KvPropertiesPage *currentPage() const { return current; }
    QList<KvPropertiesPage *> pages() const;
    // The page a list row stands for; null for a row that carries none of this dialog's pages.
    KvPropertiesPage *pageOfItem(const QListWidgetItem *item) const;

public slots:
    void accept() override;
    virtual void setAsDefault() = 0;
    void currentItemChanged(QListWidgetItem *currentItem, QListWidgetItem *previousItem);

protected:
    QListWidget *tree = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *setAsDefaultButton = nullptr;
    QPushButton *applyButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    KvPropertiesPage *current = nullptr;
    bool showSetAsDefault = false;

private:
    QList<QPointer<KvPropertiesPage>> pageList;
};

#endif
