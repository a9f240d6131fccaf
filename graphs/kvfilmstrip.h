#ifndef KVFILMSTRIP_H
#define KVFILMSTRIP_H

#include <QWidget>

#include "kvgraphicbase.h"

class KvGraphicThumbnails;
class QHBoxLayout;
class QPushButton;

// The film strip that the main window shows under the graph: the page thumbnails
// between a left and a right scroll button. It relays the thumbnails' selection and
// edit requests; their delete request is taken by the window from thumbnails()
// directly.
class KvFilmStrip : public QWidget
{
    Q_OBJECT

public:
    explicit KvFilmStrip(QWidget *parent = nullptr);

    void addGraphic(KvGraphicBase *page);
    // Forgets every page and repaints; the selection and the offset are left as they are.
    void clear();
    // Selects the page's cell and announces it; a null page is ignored.
    void selectGraphic(KvGraphicBase *page);

    KvGraphicThumbnails *thumbnails() const { return thumbs; }
    QPushButton *leftButton() const { return left; }
    QPushButton *rightButton() const { return right; }

signals:
    void selectionChanged(KvGraphicBase *page);
    void selectionEdited(KvGraphicBase *page);

public slots:
    void changeSelection(KvGraphicBase *page);
    void editSelection(KvGraphicBase *page);

private:
    QPushButton *makeButton(const QString &name, const QString &icon, int minimumWidth);

    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *left = nullptr;
    KvGraphicThumbnails *thumbs = nullptr;
    QPushButton *right = nullptr;
};

#endif
