/*
 * Supplies the defaults of a dialog page, so that a derived page overrides only the steps it
 * needs, and a ready page made of two labels. The defaults do nothing, except that updateDefaults
 * forwards to update.
 */
#include "kvpropertiespage.h"

#include <QLabel>
#include <QVBoxLayout>

KvPropertiesPage::KvPropertiesPage(QWidget *parent)
    : QWidget(parent)
{
}

bool KvPropertiesPage::isHeadingPage() const
{
    return false;
}

void KvPropertiesPage::update()
{
}

// The call is virtual: a page that overrides only update() also writes its controls back when its
// defaults are updated.
void KvPropertiesPage::updateDefaults()
{
    update();
}

void KvPropertiesPage::updateWidgets()
{
}

void KvPropertiesPage::setDefaultFocus()
{
}

KvPropertyHeadingPage::KvPropertyHeadingPage(QWidget *parent)
    : KvPropertiesPage(parent)
{
    setObjectName(QStringLiteral("KvPropertyHeadingPage"));
    resize(400, 300);
    setWindowTitle(tr("KvPropertyHeadingPage"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setBold(true);
    font.setWeight(75);
    heading->setFont(font);
    // The fixed vertical policy keeps the heading at its own height and leaves the remaining room
    // to the message below.
    heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    heading->setAutoFillBackground(false);
    heading->setWordWrap(true);
    heading->setText(tr("Heading"));
    layout->addWidget(heading);

    message = new QLabel(this);
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setWordWrap(true);
    message->setText(tr("Message"));
    // The layout places both labels, but the page is their parent and deletes them; the public
    // pointers are for setting texts.
    layout->addWidget(message);
}

bool KvPropertyHeadingPage::isHeadingPage() const
{
    return true;
}
