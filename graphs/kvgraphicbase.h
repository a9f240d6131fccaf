#ifndef KVGRAPHICBASE_H
#define KVGRAPHICBASE_H

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

class KvGraphicCollection;
class KvUndoStack;
class QPainter;

// Resolution of SVG output and of the dots that a page's logical rectangle is measured
// in; set to 96 whenever a page or a collection is constructed.
extern int referenceDpi;

// The logical horizontal resolution that pictures are scaled from: the dpi recorded at
// the last paint of a page or of the collection (currentLogicalDpi), or referenceDpi
// when nothing has painted yet (a picture rendered without ever showing a window).
int effectiveScreenDpi();

// Brings a view zoom into the range the pages can work with (a zoom of 0 would divide
// the page rectangle by zero); a value that is not a number gives 1.5.
double kvClampZoom(double zoom);

// A generic page of a document: a widget that draws itself at any scale into any
// painter, with a modified flag, a view zoom, an optional undo stack, a cached
// thumbnail and a small fingerprint image used to find a page from a picture.
class KvGraphicBase : public QWidget
{
    Q_OBJECT
    friend class KvGraphicCollection; // forwards its input events to the current page

public:
    explicit KvGraphicBase(QWidget *parent = nullptr);
    ~KvGraphicBase() override;

    virtual bool isModified() const { return modified; }
    // The cached thumbnail; built at the first request and kept (whatever size is
    // asked for later) until updateAll, undo, redo or destruction, or until the page's
    // rectangle changes shape. The page owns it.
    virtual QImage *thumbnail(int w, int h);
    virtual QString caption() const { return QString(); }
    virtual void setZoom(double z);
    virtual void setPixelSize(double hundredthsOfMm) { Q_UNUSED(hundredthsOfMm) }
    virtual void undo();
    virtual void redo();
    virtual void paintThumbnail(QPainter *painter, QColor background, int x, int y, int w,
                                int h) = 0;
    virtual void render(QPainter *painter, QRect rect) = 0;
    virtual void selectAll() = 0;

    // A thumbnail cell of the film strip; a page narrower or lower than it has no room to
    // be seen (its pane dragged shut, or nearly).
    static constexpr int ThumbnailWidth = 112;
    static constexpr int ThumbnailHeight = 75;
    // The size a page is drawn at that never had room yet.
    static constexpr int DefaultPageWidth = 600;
    static constexpr int DefaultPageHeight = 400;
    static bool hasRoom(const QSize &size);
    // Whether a size a page is given now is one it is meant to have: the sizes a pane
    // passes through while the user drags its edge (a mouse button held) are not.
    static bool sizeSettled();

    QRect pageRect();
    // The widget size that pictures of the page (thumbnail, images, SVG, print) are drawn
    // at: its own while it has room, no edge is dragged and it is in its collection's
    // view (or was never shown there), else the size it was last left at with room, else
    // the size the collection shows its pages at, else the default size. A page shut in
    // its pane is drawn whole, never at no size, never at a size its pane only passed
    // through, and never in the shape of another page shown since.
    QSize pictureSize();
    // Takes the widget's size as the one the page was left at, when it has room and no
    // edge is being dragged (the collection calls it once a drag has ended).
    void keepShownSize();
    // Whether the page has been shown with room in its collection's view. From then on
    // it keeps the shape it was last shown in: the view's later sizes, given to other
    // pages in other windows, are none of its own.
    bool wasShown() const { return shownInView; }
    void setShown() { shownInView = true; }
    // The page rectangle at pictureSize, as pageRect gives it at the widget's size.
    QRect pictureRect();
    // Paints the page at pictureRect as it is shown on screen: zoomed, on white.
    void paintPicture(QPainter *painter);
    void setLogicalRect(const QRect &r) { logicalRect = r; }
    QRect storedLogicalRect() const { return logicalRect; }
    void setModified(bool flag);
    void clearCache();
    void createUndoStack();
    KvUndoStack *undoStack() const { return stack; }
    bool ownsUndoStack() const { return ownsStack; }
    double zoom() const { return zoomFactor; }
    void setAutoSize(bool on) { autoSize = on; }
    bool isAutoSize() const { return autoSize; }

    // The rectangle the shell records for the page (its window geometry while the page
    // was current); stored in the page's block, never used for drawing.
    QRect windowRect() const { return windowGeometry; }
    void setWindowRect(const QRect &r) { windowGeometry = r; }
    // The page's position as the shell numbers it.
    int index() const { return pageIndex; }
    void setIndex(int i) { pageIndex = i; }
    KvGraphicCollection *graphicCollection() const;
    void setGraphicCollection(KvGraphicCollection *c);

    // A new image of the page at dpi (the caller owns it); see the .cpp for details.
    QImage *renderImage(int dpi, int cropMargin, bool opaque, bool crop);
    // The size renderImage gives the image at dpi before it is cropped; empty when the
    // page has no area.
    QSize renderImageSize(int dpi);
    // The part of an image rendered on an opaque or a transparent background that a crop
    // keeps: its content and cropMargin pixels around it, the whole image when it holds
    // nothing but background.
    static QRect contentRect(const QImage &rendered, int cropMargin, bool opaque);
    QImage makeMatchImage();
    QImage storedMatchImage() const { return matchImage; }

signals:
    void uiMovingFocus();
    void needUpdate();
    void stateChanged();

public slots:
    void updateAll();
    void movingFocus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void replayGroup(bool forward);
    void paintAt(QPainter *painter, const QRect &rect);
    bool isInView() const;

    QRect logicalRect;
    bool modified = false;
    QRect windowGeometry;
    bool ownsStack = false;
    bool autoSize = false;
    QImage matchImage;
    KvUndoStack *stack = nullptr;
    double zoomFactor = 1.5;
    // Guarded: the collection does not own its pages, and either may go first.
    QPointer<KvGraphicCollection> collection;
    QImage *thumbnailCache = nullptr;
    QSize thumbnailPageSize; // the page rectangle's size the cached thumbnail was drawn at
    QSize roomySize;         // the size the widget was last left at with room
    bool shownInView = false;
    int pageIndex = 0;
};

#endif
