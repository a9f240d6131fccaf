#ifndef TABULON3_H
#define TABULON3_H

#include "kvmainwindow.h"

// The main window of the statistics program: a document of graph pages.
class Tabulon3 : public KvMainWindow
{
    Q_OBJECT

public:
    Tabulon3();
    ~Tabulon3() override;

    bool saveFile(const QString &fileName) override;
    bool loadFile(const QString &fileName, KvGraphicCollection *target,
                  QByteArray *geometry) override;
    int mergeGraphicsFromFile(const QString &fileName, QByteArray *geometry) override;
    void documentLoaded(QByteArray *geometry) override;

public slots:
    void newGraphic() override;
    void editSelection(KvGraphicBase *page) override { Q_UNUSED(page) }

protected:
    void createActions() override {}
    void createToolBars() override {}
    void createMenus() override {}
    QWidget *createGraphics() override;
    void fillToolBar() override {}
};

#endif
