#ifndef TABULON3_H
#define TABULON3_H

#include "kvmainwindow.h"

class TabulonCollection;
class TabulonWidget;
class TbnMainWidget;

// The main window of the statistics program: a document of graph pages.
class Tabulon3 : public KvMainWindow
{
    Q_OBJECT

public:
    Tabulon3();
    // The program's own toolbar, refilled by fillToolBar.
    QToolBar *toolsToolBar = nullptr;
    ~Tabulon3() override;

    // The document file: the header, the collection block, the window's geometry, state
    // and toolbar layout, then the pages' text styles (TbnPageStyles).
    static constexpr qint32 HeaderVersion = 3;
    static constexpr quint8 MajorVersion = 3;
    static constexpr quint8 MinorVersion = 7;
    static constexpr quint8 BuildNumber = 1;

    TabulonCollection *document() const;
    // The central widget with the data, statistics and graph panes.
    TbnMainWidget *panes() const;

    bool saveFile(const QString &fileName) override;
    bool loadFile(const QString &fileName, KvGraphicCollection *target, QByteArray *geometry,
                  bool followLink = true) override;
    int mergeGraphicsFromFile(const QString &fileName, QByteArray *geometry) override;
    void documentLoaded(QByteArray *geometry) override;
    void reportFormulaCircles(int firstPage) override;
    KvGraphicCollection *createScratchCollection() override;
    void finishEditing() override;

public slots:
    void newGraphic() override;
    // A new page with a copy of the current page's data.
    virtual void newCopyGraphic();
    void update() override;
    void changeSelection(KvGraphicBase *page) override;
    void deleteGraphic(KvGraphicBase *page) override;
    bool fileClose() override;
    void editSelection(KvGraphicBase *page) override { Q_UNUSED(page) }
    virtual void _newGraphicHelper(TabulonWidget *page);
    void editCopy() override;
    void editCut() override;
    void editPaste() override;
    void toolsPreferences() override;

protected:
    void createActions() override;
    void createToolBars() override;
    void createMenus() override;
    QWidget *createGraphics() override;
    void showCurrentPage(KvGraphicBase *page) override;
    void fillToolBar() override;
    void releaseDocumentViews() override;

private:
    // The connection a document file's header names.
    struct StoredConnection
    {
        bool present = false; // an older file has no header
        KvConnectType kind = 0;
        QString path;
    };
    // Reads a document file into target without touching the window: the connection the
    // file stores is handed back in stored.
    bool readDocumentFile(const QString &fileName, KvGraphicCollection *target,
                          QByteArray *geometry, bool followLink, StoredConnection *stored);
    void connectPage(TabulonWidget *page);
};

#endif
