/*
 * Builds a row of scroll button, thumbnails and scroll button, and passes calls and signals
 * through it. Calls to add, select or clear pages go straight to the thumbnail widget, so the
 * strip keeps no page list or selection of its own. In the other direction, the thumbnails'
 * signals reach the strip's slots, which emit them again as signals of the strip.
 */
#include "kvfilmstrip.h"

#include "kvgraphicthumbnails.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QPushButton>

KvFilmStrip::KvFilmStrip(QWidget *parent)
    : QWidget(parent)
{
    // The icons are compiled into a static library: register them before first use.
    Q_INIT_RESOURCE(kvfilmstrip);

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KvFilmStrip"));
    resize(507, 35);
    // Shared by the strip and the thumbnails: as the buttons are fixed in width, the thumbnails
    // take the extra room when the strip grows.
    QSizePolicy stripPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    setSizePolicy(stripPolicy);
    setMinimumSize(200, 16);

    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(3);
    horizontalLayout->setContentsMargins(1, 1, 1, 1);

    left = makeButton(QStringLiteral("left"), QStringLiteral(":/KvFilmStrip/FilmStripLeft.png"), 30);
    horizontalLayout->addWidget(left);
    thumbs = new KvGraphicThumbnails(this);
    thumbs->setObjectName(QStringLiteral("thumbs"));
    thumbs->setSizePolicy(stripPolicy);
    horizontalLayout->addWidget(thumbs);
    // With the maximum of 30 set in makeButton, this button can be 20 to 30 wide, while the left
    // one, whose minimum is 30 too, is exactly 30.
    right = makeButton(QStringLiteral("right"), QStringLiteral(":/KvFilmStrip/FilmStripRight.png"), 20);
    horizontalLayout->addWidget(right);

    setWindowTitle(tr("KvFilmStrip"));
    setContextMenuPolicy(Qt::NoContextMenu);

    // Wired to pressed, not clicked, so the thumbnails move as the button goes down; without
    // auto-repeat, holding it calls the slot once.
    connect(right, &QPushButton::pressed, thumbs, &KvGraphicThumbnails::incStart);
    connect(left, &QPushButton::pressed, thumbs, &KvGraphicThumbnails::decStart);
    connect(thumbs, &KvGraphicThumbnails::selectionChanged, this, &KvFilmStrip::changeSelection);
    connect(thumbs, &KvGraphicThumbnails::editSelection, this, &KvFilmStrip::editSelection);
}

QPushButton *KvFilmStrip::makeButton(const QString &name, const QString &icon, int minimumWidth)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    button->setSizePolicy(policy);
    button->setMinimumSize(minimumWidth, 0);
    button->setMaximumSize(30, QWIDGETSIZE_MAX);
    button->setFlat(true);
    button->setIconSize(QSize(25, 25));
    button->setText(QString());
    QPalette palette = button->palette();
    palette.setColor(QPalette::Window, Qt::white);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    button->setIcon(QIcon(icon));
    return button;
}

void KvFilmStrip::addGraphic(KvGraphicBase *page)
{
    thumbs->addGraphic(page);
}

void KvFilmStrip::clear()
{
    thumbs->clear();
}

void KvFilmStrip::selectGraphic(KvGraphicBase *page)
{
    if (page)
        thumbs->selectGraphic(page);
}

// Only announces the page; it does not itself select a cell, as selectGraphic does.
void KvFilmStrip::changeSelection(KvGraphicBase *page)
{
    emit selectionChanged(page);
}

void KvFilmStrip::editSelection(KvGraphicBase *page)
{
    emit selectionEdited(page);
}
