#ifndef KVMAINWINDOW_H
#define KVMAINWINDOW_H

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QTime>

#include "kvregularfile.h"
#include "kvscripthost.h"

class KvFilmStrip;
class KvGraphicBase;
class KvGraphicCollection;
class QAction;
class QMenu;
class QToolBar;
class QPainter;
class QPrinter;
class KvUpdateChecker;
class QTransform;

// The kind of connection to an office document (one byte in the document header);
// 0 means no connection.
typedef quint8 KvConnectType;

// The generic main window of a document of graphic pages: start-up order, command
// line, the first document, the one-time question about the word processor, closing
// with the save question, and the document file's header around the collection block.
// A program derives from it and fills the document-specific steps.
class KvMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Where a window without a stored geometry opens on a screen's available area.
    // The word processor's start-up folder under the user's profile, ending in "/", or
    // empty where there is none (then there is nothing to integrate with).
    static QString wordStartupFolder();
    static QRect defaultGeometry(const QRect &available, const QSize &minimum);
    // Where a fitted window may stand: partly off the area, as a stored window was left,
    // or wholly on it.
    enum class AreaFit { AsLeft, WhollyInside };
    // A window rectangle fitted to a screen's available area, bounded where the toolkit's
    // own restoring only keeps a window from being lost: no wider or taller than the area;
    // moved into it when no part of it lies there, when it had to be made smaller, or
    // when the whole of it is asked for; its top never above the area's.
    static QRect fittedToArea(const QRect &stored, const QRect &area,
                              AreaFit fit = AreaFit::AsLeft);
    // A geometry block as saveGeometry writes it, with the window rectangles that
    // restoreGeometry applies fitted to the available area of the screen the block names
    // (the primary screen when no such screen is here), less a window frame's margins. A
    // block of a newer layout comes back as it is, for restoreGeometry to refuse; one that
    // does not read whole comes back empty.
    static QByteArray fittedGeometry(const QByteArray &geometry,
                                     const QMargins &frame = QMargins());
    // Restores a geometry block from a document after fitting it to the screen; false
    // when it was not applied.
    bool restoreFittedGeometry(const QByteArray &geometry);
    enum OleMode { OleNone = 0, OleNew = 1, OleEdit = 2, OleConverting = 3, OleUpdate = 4 };

    // What the command line asks for (the arguments after the program path).
    struct CommandLine
    {
        OleMode oleMode = OleNone;
        bool installWordTemplate = false; // "WORD": install, then end at once
        QString path;                     // a first argument that is no verb
        QString exchangeName;             // the second argument, whatever the first was
    };
    static CommandLine parseArguments(const QStringList &arguments);

    explicit KvMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~KvMainWindow() override;

    // Builds the window; called once, right after construction.
    virtual void initialize();
    // The arguments after the program path; the application's own unless set before
    // initialize.
    void setArguments(const QStringList &arguments) { commandArguments = arguments; }

    // The one-time question about integrating with the word processor.
    void askWordIntegration();
    // True when the caller may go on and discard the document. A save it makes is the
    // user's: a failure told before is told again.
    bool maybeSave();
    // Saves the document without the user asking (a connected or an embedded document is
    // saved as the user works): a failure told already, of the same file for the same
    // reason, is not told again.
    bool autoSave();
    // Ends an edit in progress (a cell editor still open), so that what was typed is
    // part of the document before it is saved or closed.
    virtual void finishEditing() {}

    static int majorVersion();

    KvGraphicCollection *graphicCollection() const { return collection; }
    QWidget *mainWidget() const { return centralWidgetPointer; }

    OleMode oleMode = OleNone;
    QString exchangeName;
    QTime focusLostTime;
    QString connectedPath;
    KvConnectType connectKind = 0;
    int defaultConnect = 1;
    QString currentFile;
    // The companion document of the connected office document, as it was created or
    // opened: it lies where others may be able to write, so it is saved only while its
    // name still stands for that same regular file. Empty for any other document.
    KvFileIdentity companionFile;
    bool autoSaveOnChange = false;
    // The page thumbnails under the graph, in a toolbar of their own.
    KvFilmStrip *filmStrip = nullptr;
    QToolBar *graphsToolBar = nullptr;

    // The document file
    virtual bool saveFile(const QString &fileName) = 0;
    // Reads a regular file only (never a pipe, a device or a folder), and one behind a
    // link only with followLink.
    virtual bool loadFile(const QString &fileName, KvGraphicCollection *target,
                          QByteArray *geometry, bool followLink = true) = 0;
    // The number of pages merged; -1 when the file cannot be read.
    virtual int mergeGraphicsFromFile(const QString &fileName, QByteArray *geometry) = 0;
    virtual void documentLoaded(QByteArray *geometry) = 0;
    // Says once which pages, from firstPage (0-based) on, hold formula columns that read
    // their own values in a circle: they keep the values read and are not recalculated.
    virtual void reportFormulaCircles(int firstPage) = 0;
    // Asks to save a modified document, then opens the file.
    virtual void openFile(const QString &fileName);
    // Merges the pages of a file into the document; with showMessage, says how many.
    virtual void mergeFile(const QString &fileName, bool showMessage);
    // An empty collection of the program's kind, to read a file into before the open
    // document is touched (the caller owns it).
    virtual KvGraphicCollection *createScratchCollection() = 0;
    // Moves every page of from, in order, to the end of to (the pages are not copied);
    // the page that was current in from becomes current in to when keepCurrent is set,
    // else the last moved page is.
    static void movePages(KvGraphicCollection *from, KvGraphicCollection *to, bool keepCurrent);
    // After the program got the focus back: the page whose picture matches the one on
    // the clipboard becomes current (connected documents only).
    virtual void grabConnectedPicture();
    // Called by grabConnectedPicture after the matching page was chosen.
    virtual void afterClipboardPicture() {}
    // Takes the document path that a connected program handed over in the connect-data
    // file of the private exchange folder and opens that document's companion; false when
    // there was nothing (usable) to take.
    bool readConnectData();
    // Sets the icon of the "Connect to External Program" action for the connection.
    void setConnectIcon();
    void setCurrentFile(const QString &fileName);
    // The file's whole path, cleaned of "." and ".." (empty for empty).
    static QString wholePath(const QString &fileName);

    // Writes the status file, "UP" (take the result) or "NO" (discard); a failure gives
    // false, with the reason in why.
    bool writeOleStatus(bool update, QString *why = nullptr);
    // The path of a file in the private exchange folder; empty when there is no usable
    // folder or the name is not a plain file name.
    static QString exchangeFilePath(const QString &fileName);
    // The clock (milliseconds) and the pause of the wait for the extraction's finished
    // marker; tests replace them.
    static qint64 (*extractionClock)();
    static void (*extractionPause)(int milliseconds);
    // How long the extraction may take before the wait gives up.
    static constexpr qint64 extractionTimeLimit = 60000;

    // The window's commands; every one also sits in allActions, in the order it is made.
    QList<QAction *> allActions;
    QAction *newGraphicAct = nullptr, *newCopyGraphicAct = nullptr, *newAct = nullptr,
            *openAct = nullptr, *mergeAct = nullptr, *closeAct = nullptr, *saveAct = nullptr,
            *printAct = nullptr, *copyAct = nullptr, *cutAct = nullptr, *pasteAct = nullptr,
            *greenTickAct = nullptr, *redCrossAct = nullptr, *connectAct = nullptr,
            *undoAct = nullptr, *redoAct = nullptr, *helpFileAct = nullptr,
            *helpManualAct = nullptr, *helpQuickRefAct = nullptr, *helpWhatsNewAct = nullptr,
            *newsletterAct = nullptr, *tutorialsAct = nullptr, *checkUpdatesAct = nullptr,
            *wordTemplateAct = nullptr, *resourceSiteAct = nullptr, *connectWordAct = nullptr,
            *connectPowerpointAct = nullptr, *connectOneNoteAct = nullptr,
            *connectPagesAct = nullptr, *connectKeynoteAct = nullptr, *connectLibreAct = nullptr,
            *connectMathMLAct = nullptr, *connectLatexAct = nullptr, *connectOtherAct = nullptr,
            *connectBreakAct = nullptr, *openFolderAct = nullptr, *convertOleAct = nullptr,
            *aboutAct = nullptr, *exitAct = nullptr, *selectAllAct = nullptr,
            *preferencesAct = nullptr, *rerunAct = nullptr;
    QList<QAction *> saveAsActions;
    QList<QAction *> recentFileActions;
    QMenu *saveAsMenu = nullptr, *fileMenu = nullptr, *editMenu = nullptr, *toolsMenu = nullptr,
          *helpMenu = nullptr, *resourcesMenu = nullptr, *connectMenu = nullptr;
    QAction *recentFilesSeparator = nullptr;
    static constexpr int MaxRecentFiles = 9;

    void updateRecentFileActions();
    static QString strippedName(const QString &fullFileName);
    // The monotonic clock behind the focus pick-up, in milliseconds; tests replace it.
    static qint64 (*focusClock)();
    // Whether focusLostTime has been started, and when (by focusClock).
    bool focusLostStarted = false;
    qint64 focusLostAt = 0;
    // The connected-document pick-up run when the program gets the focus back.
    virtual void pickUpConnectedDocument() { readConnectData(); }
    // The file, in the private exchange folder, through which a connected program hands
    // over its document's path.
    static constexpr const char *connectDataFileName = "tbn2011.dat";
    // The picture handed to the word processor and the presentation program.
    static constexpr const char *connectPictureFileName = "cvntemp.png";
    // The folder of the running program; the word-processor templates lie beside it.
    // Tests replace it.
    static QString (*applicationFolder)();
    // Called between the look at a template's name in the word processor's start-up folder
    // and the opening of its save file; it does nothing in the program. Tests put a link
    // under the name there.
    static void (*templateCopyOpening)(const QString &target);
    // Called between the look at the companion document's name and the opening of its save
    // file; it does nothing in the program. Tests put a file or a link under the name there.
    static void (*companionSaveOpening)(const QString &path);
    // How long a script that drives an office program may run; tests shorten it.
    static int officeScriptTimeLimit;

signals:
    void undoRedoCalled();
    void clearClipboard();

public slots:
    virtual void update();
    virtual void newGraphic() {}
    virtual void toolsPreferences() {}
    virtual void changeSelection(KvGraphicBase *page);
    virtual void editSelection(KvGraphicBase *page) { Q_UNUSED(page) }
    virtual void deleteGraphic(KvGraphicBase *page);
    virtual void fileNew();
    virtual void fileNewEmpty();
    virtual void fileOpen();
    virtual void fileMerge();
    virtual void openRecentFile();
    virtual bool fileClose();
    // Save and Save As are the user's: a failure told before is told again.
    virtual bool fileSave();
    virtual bool fileSaveAs();
    // Opens the companion document of a file (the file itself when it is a document):
    // the companion when it exists, else a new one saved under its name. False (the user
    // was told why) when the file is not there or the open document was kept, as it is
    // when a new companion cannot be written whole.
    virtual bool openRelatedFile(const QString &fileName);
    // The embedding modes: the exchange document, the two return commands, the picture
    // and the status file that hand the result back to the embedding server.
    virtual void openOLEFile();
    // Copies the word-processor templates into Word's start-up folder, each whole or not
    // at all; an installed template is never replaced. False when a template could not be
    // copied; the report, in words for the user, says what was copied and what failed.
    virtual bool copyWordTemplateFileToUserProfile(QString *report = nullptr);
    virtual void greenTick();
    virtual void redCross();
    // Writes the exchange picture (a bitmap of the current page); false when it cannot.
    virtual bool writeBitmap();
    // Converts the embedded graphs of the open word-processor document into pages.
    virtual void extractFromWordOLE();
    // Merges the numbered extraction files of a document into the open document and saves
    // it as the document's companion; false when there is no file 0000.
    virtual bool mergeOLEConvertFiles(QString &documentPath);
    // Hands the current page's picture to the connected office program: a picture file
    // for the word processor and the presentation program, the clipboard for the others.
    // False when there is no page or the picture could not be handed over.
    virtual bool greenTickCopy();
    // The connect commands.
    virtual void connectToFile();
    virtual void connectToWord();
    virtual void connectToPowerpoint();
    virtual void connectToOneNote();
    virtual void connectToPages();
    virtual void connectToKeynote();
    virtual void connectToMathML() {}
    virtual void connectToLatex() {}
    virtual void connectToOther();
    // Remembers the connection kind as the default of the Connect menu.
    virtual void _saveDefaultConnect();
    // The Help menu's word-processor integration: copyWordTemplateFileToUserProfile, and
    // the user is told what was copied or why not.
    virtual void integrateWithWord();
    virtual void hideFilmStrip();
    virtual void showFilmStrip();
    virtual void checkForUpdates(bool force);
    void checkForUpdates() { checkForUpdates(false); }
    virtual void suspendFocusIn() {}
    virtual void focusChanged(QWidget *old, QWidget *now);
    virtual void editUndo();
    virtual void editRedo();
    virtual void editSelectAll();
    virtual void editCopy();
    virtual void editCut() {}
    virtual void editPaste() {}
    virtual void connectToLibreMath();
    virtual void connectBreak();
    virtual void openConnectedFolder();
    // The picture commands: the format comes from the triggering action's data.
    virtual void helpReadFile();
    virtual void helpReadPDF();
    virtual void helpReadWhatsNew();
    virtual void helpReadQuickRef();
    virtual void helpRegisterWendrakeNews();
    virtual void helpRegisterEmailTutes();
    virtual void helpTeacherSite();
    // Switches the automatic update check on or off.
    virtual void helpCheckForUpdates();
    virtual void about();
    virtual bool fileExport();
    virtual bool fileSaveAsSVG();
    virtual void filePrint();

public:
    // Asks for a file and writes the current page as a bitmap of format ("BMP", "JPG",
    // "PNG" or "TIF"); false when cancelled or not written (then the user was told why).
    bool exportPicture(const QString &format);
    // A help location with "%APP%" replaced by the program's folder.
    static QString expandHelpLocation(const QString &location);
    // Whether the help file at a location exists (its menu entry is shown only then).
    static bool helpFileExists(const QString &location);
    // Hands a help file or a web page to the desktop; with mustExist a missing file is
    // not handed over.
    static void openHelpLocation(const QString &location, bool mustExist);
    // The automatic check for newer versions; made with the window.
    KvUpdateChecker *updateChecker = nullptr;
    // The template copy: the report's lines, and false when a template failed.
    bool copyWordTemplates(QStringList *report);
    // Copies the templates and shows the user what was copied or what failed.
    void showWordTemplateCopy();
    // Prints the current page, scaled to the printer's printable area. A printer that
    // writes a file writes it whole or leaves the earlier file as it was. False, and the
    // user was told why, when the page was not printed.
    bool printPage(QPrinter *printer);
    // Draws the current page onto the printer; false with the reason when the printer
    // could not start or reported an error.
    bool paintPage(QPrinter *printer, QString *error);
    // Where a widget of the given size goes on a sheet: centred on the printable area
    // and as large as both its width and its height allow.
    static QTransform printTransform(const QRect &pageRect, const QRect &paperRect,
                                     const QSize &widget);
    // Draws the page on a sheet with the given printable area and paper (device pixels)
    // as printing does: at the size it is shown at, or, while its pane has no room, at
    // the size it last had room at. False when the page has no area to draw.
    static bool drawOnSheet(QPainter *painter, KvGraphicBase *page, const QRect &pageRect,
                            const QRect &paperRect);

protected:
    // The default place when always is set, or when no screen shows the window.
    void placeOnScreen(bool always);
    // Stores the window's rectangle on the current page, which brings that size back when
    // it is shown again, before another page becomes current; returns the rectangle.
    QRect keepWindowRectOnCurrentPage();
    // Gives the window the size the page was last shown with, from topLeft, moved (and
    // made smaller only where the screen is) so that the whole window stays on the
    // screen; nothing for a page without a size.
    void bringBackPageSize(const KvGraphicBase *page, const QPoint &topLeft);
    // Shows the page that has just become current where the window shows pages; called
    // before the window takes the page's size, so that the page left behind is out of the
    // view by then and never takes the new page's window as the shape it was shown in.
    virtual void showCurrentPage(KvGraphicBase *page) { Q_UNUSED(page) }
    // The margins of the window's frame around its client area; none before it is shown.
    QMargins frameMargins() const;
    virtual void createActions() = 0;
    virtual void createToolBars() = 0;
    virtual void createMenus() = 0;
    virtual void afterActionsCreated() {}
    // Creates the collection and the central widget; returns the central widget (null
    // makes the collection itself the central widget).
    virtual QWidget *createGraphics() = 0;
    virtual void fillToolBar() = 0;
    virtual void cleanUp() {}
    // Runs the script that makes the word processor hand over its embedded graphs: it
    // writes the document's path to iniPath, activates every embedded graph and writes
    // finishedPath last. False (after telling the user) when it cannot run; the links to
    // office programs supply it.
    virtual bool runWordExtractScript(const QString &iniPath, const QString &finishedPath);

    // After every save that succeeded: the extraction files merged into the document are
    // removed, as a saved file now holds their graphs (or the user's deletion of them), and
    // a failure told of that file is forgotten.
    void documentSaved();
    // Tells the user that fileName could not be written; text is the whole message. The
    // same failure of the same file is told once, until a write of that file succeeds or
    // the user saves again. While the window is being closed the text is kept for the
    // close's own question instead.
    void tellSaveFailure(const QString &fileName, const QString &text);

    // Adds the page a document without pages starts with (start-up, a file of no pages),
    // leaving the document as modified as it was.
    void addFirstPage();

    void connectCollectionSignals();
    void buildActions();
    // cutAndPaste puts Cut and Paste into the Edit menu.
    void buildMenus(bool cutAndPaste);
    void fillMenus(bool cutAndPaste);
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Creates the film strip inside the bottom toolbar "Graphs", hidden.
    void buildGraphsToolBar();
    // Lets the film strip select the collection's current page; the strip announces it,
    // which makes it current everywhere.
    void selectCurrentInFilmStrip();
    // Brings the film strip's cells in line with the document's pages, whoever removed
    // one, and selects the current page.
    void refillFilmStrip();
    // The closing steps shared by closing and opening a document. With aside, the pages
    // are moved there instead of deleted.
    void closeDocument(KvGraphicCollection *aside = nullptr);
    // Lets go of every view of the document's pages; runs before pages are destroyed.
    virtual void releaseDocumentViews() {}
    // Reads the file into a scratch collection and, only when that succeeded, replaces
    // the document with it; a file that cannot be read is reported and changes nothing.
    bool readDocument(const QString &fileName, bool followLink = true);
    // Whether a document file opened with this connection can be connected: a kind a
    // connect command makes, and for the kinds tied to an office document, that document
    // (at the stored path, or where the file lies as its companion).
    static bool connectionOfOpenedFile(KvConnectType kind, const QString &connected,
                                       const QString &fileName);
    void showReadError(const QString &fileName);
    // The filter of the open, merge and save dialogs.
    static QString documentFilter();
    void openInitialDocument();
    void closeEvent(QCloseEvent *event) override;

    KvGraphicCollection *collection = nullptr;
    QWidget *centralWidgetPointer = nullptr;
    QStringList commandArguments;
    CommandLine commandLine;

private:
    // Runs a script that drives program; false (after telling the user why, under title)
    // when the host is not available, the script could not be written or the host did not
    // end within the time limit.
    bool runOfficeScript(KvScriptHost::Language language, const QString &program,
                         const QString &title, const QString &script,
                         const QStringList &arguments);
    // The connect commands that ask the office program for its document.
    void connectThroughScript(KvConnectType kind, QAction *action,
                              KvScriptHost::Language language, const QString &program,
                              const QString &script);
    // Makes action the Connect menu's default and remembers kind as the default connection.
    void makeDefaultConnect(KvConnectType kind, QAction *action);
    // The paste script of the connection, run after the picture was handed over.
    void runPasteScript();
    // Set while a connect command already had the save question answered, so that the
    // document it opens does not ask again.
    bool saveQuestionAnswered = false;

    // Tells the user, the first time in the run, that the settings could not be written
    // to fileName (and why); the program goes on with the settings it holds.
    void settingsNotSaved(const QString &fileName, const QString &reason);
    bool settingsFailureTold = false;

    // Ends an embedding that cannot go on: reports why, hands back "NO" and ends.
    void rejectExchange(const QString &reason);
    // Hands the server the status and ends; when the status cannot be written, asks as
    // offerCloseWithoutReturning does.
    void returnToServer(bool update);
    // The edit cannot be returned (why, or a plain sentence when empty): the user chooses
    // to close the editor without returning the graph, which leaves the embedded graph as
    // it was and ends the program, or to go on editing. No editor is left that cannot be
    // closed.
    void offerCloseWithoutReturning(const QString &why);
    // The exchange document may be written at path: nothing or a file of the user's is
    // there (never a link); reports otherwise.
    bool exchangeTargetUsable(const QString &path);
    // Closes the window when the system asks the program to end (the request arrives as a
    // signal here), so that an embedding returns its result as on the close button.
    void watchCloseRequests();

    // The extraction files merged into the document since it was last saved; dropped with
    // the document when it is closed or replaced unsaved, so that they stay for the next
    // connect.
    QStringList unsavedExtractions;
    // How many merges are under way: a merge saves a named document as it goes, but never
    // stops to ask for a name.
    int mergesUnderWay = 0;

    // The save failure last told (file and message), not told again by an automatic save.
    QString toldSaveFailureFile;
    QString toldSaveFailureText;
    // Set while a close saves the document: a failure is kept here for the close's question.
    QString *closeSaveFailure = nullptr;

    // This window's entry in the registry of window titles.
    int titleRegistryKey = 0;

    // The open document with its file and connection, set aside while a first connect
    // makes the companion document in the window, and put back as it was when the
    // companion cannot be written.
    struct SetAsideDocument;
    void setDocumentAside(SetAsideDocument *kept);
    // The connect to path whose companion is not there yet: the companion is made and
    // written whole, or the window keeps its document.
    bool makeCompanion(const QString &path, const QString &companion);
    void putDocumentBack(SetAsideDocument *kept);
};

#endif
