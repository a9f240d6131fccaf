#ifndef KVGRAPHICCOLLECTION_H
#define KVGRAPHICCOLLECTION_H

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QVector>
#include <QWidget>

class KvGraphicBase;

// The document as an ordered list of pages with one current page. It forwards input
// to the current page, paints it, exports it as SVG or bitmap, renders it for the
// clipboard, finds the page matching a picture and keeps the picture preferences of
// the settings group "BaseDoc". The collection does not own its pages, except that
// deleteAllGraphics destroys them.
class KvGraphicCollection : public QWidget
{
    Q_OBJECT

public:
    explicit KvGraphicCollection(QWidget *parent = nullptr);
    ~KvGraphicCollection() override;

    virtual void addGraphic(KvGraphicBase *page);
    virtual void setCurrentIndex(int i);
    virtual bool exportSvg(const QString &fileName);
    virtual bool exportImage(const QString &fileName, const QString &format, bool opaque,
                             bool crop);
    virtual void setZoom(double z);
    virtual void setPixelSize(double hundredthsOfMm);

    int currentIndex() const { return current; }
    int count() const { return pages.size(); }
    KvGraphicBase *graphicAt(int i) const;
    int indexOf(KvGraphicBase *page) const { return pages.indexOf(page); }
    KvGraphicBase *currentGraphic() const;
    // Hands a key press to the current page's own handler (ignored without a page).
    // A direct call, not a sent event: an ignored key then goes no further, so a
    // window that passes its keys here cannot get them back and loop.
    void keyPressOnCurrent(QKeyEvent *event);
    void deleteAllGraphics();

    bool isModified() const;
    void setModified(bool flag);

    // A new image of the current page (the caller owns it); null without a current
    // page. The last argument is accepted for the shell's callers and not used.
    QImage *currentImage(int dpi, bool opaque, bool crop, bool unused = false);
    QImage matchImageAt(int index);
    bool selectMatchingGraphic(QImage *picture);

    // Why the last exportImage or exportSvg failed, in words for the user.
    QString lastExportError() const { return exportError; }
    void setCopiedImage(const QImage &image) { copiedImage = image; }
    QImage lastCopiedImage() const { return copiedImage; }
    void setViewWidget(QWidget *w) { viewWidget = w; }
    QWidget *currentViewWidget() const { return viewWidget.data(); }
    // The size the view widget last gave a page of this collection (invalid until it has
    // shown one). A page's drawing is laid out for its size, so every page that is not in
    // the view and was never shown there is kept at this size: its thumbnail and its
    // fingerprint are then drawn as the page will show when it comes into the view. A page
    // shown before keeps the shape it was last shown in.
    QSize viewPageSize() const { return shownPageSize; }
    // Called by a page whose size changed; a page of this collection inside the view
    // widget keeps that size as its own and sets the size the pages not shown yet are
    // kept at, unless an edge is being dragged: then the size it has when the button is
    // let go does.
    void pageResized(KvGraphicBase *page);
    // Gives a page that is not in the view and was never shown there the size the view
    // shows pages at, when known.
    void fitPageToView(KvGraphicBase *page);
    void setBackgroundColor(const QColor &c) { backgroundColor = c; }
    QRect viewRect() const;
    double zoom() const { return viewZoom; }
    double pixelSize() const { return pixelSizeValue; }

    void loadSettings();
    void saveSettings(const QString &group = QString());

    // The "BaseDoc" preferences; setters apply the same bounds as reading.
    int cropMargin() const { return cropMarginValue; }
    int copyResolution() const { return copyRes; }
    int exportResolution() const { return exportRes; }
    int oleResolution() const { return oleRes; }
    bool transparentPNG() const { return transparentPng; }
    bool interviewed() const { return interviewedFlag; }
    bool checkedWordIntegration() const { return checkedWord; }
    void setCropMargin(int v);
    void setCopyResolution(int v);
    void setExportResolution(int v);
    void setOleResolution(int v);
    void setTransparentPNG(bool on) { transparentPng = on; }
    void setInterviewed(bool on) { interviewedFlag = on; }
    void setCheckedWordIntegration(bool on) { checkedWord = on; }

signals:
    void uiMovingFocus();
    void selectionChanged(int);
    void updateSelection();
    void statusChange(int);
    void showFilmStrip();
    void hideFilmStrip();
    // The size some page's pictures are drawn at may have changed (a pane's edge let go,
    // the view resized): the thumbnails are to be painted again.
    void pictureSizesChanged();

public slots:
    virtual void changeSelection(KvGraphicBase *page);
    void deleteWidget(KvGraphicBase *page);
    void movingFocus();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Resizes a page outside the view and keeps the size as the one it was left at.
    void fitPageTo(KvGraphicBase *page, const QSize &size);
    // Hands an input event to the current page's handler; ignored when there is no page.
    template <typename Handler, typename Event>
    void forwardToCurrent(Handler handler, Event *event)
    {
        if (KvGraphicBase *page = currentGraphic())
            (page->*handler)(event);
        else
            event->ignore();
    }

    QString exportError;
    int current = -1;
    int cropMarginValue = 5;
    int copyRes = 300;
    int exportRes = 300;
    int oleRes = 300;
    bool transparentPng = true;
    bool interviewedFlag = false;
    bool checkedWord = false;
    bool modified = false;
    QVector<KvGraphicBase *> pages;
    QColor backgroundColor = QColor("white");
    double viewZoom = 1.0;
    double pixelSizeValue = 0.0;
    QPointer<QWidget> viewWidget;
    QSize shownPageSize;
    // The shown page resized while a mouse button was held (a pane's edge dragged): its
    // size is taken for every page once the button is let go.
    QPointer<KvGraphicBase> resizedWhileHeld;
    QImage copiedImage;
};

#endif
