#include "tabulon3.h"

#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QStatusBar>

Tabulon3::Tabulon3()
    : KvMainWindow(nullptr, Qt::WindowFlags())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Tabulon3Class"));
    resize(600, 400);
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setGeometry(QRect(0, 0, 600, 21));
    setMenuBar(bar);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(status);
    setWindowTitle(QCoreApplication::translate("Tabulon3Class", "Tabulon 3"));
}

Tabulon3::~Tabulon3() = default;

QWidget *Tabulon3::createGraphics()
{
    collection = new KvGraphicCollection(nullptr);
    return nullptr;
}

void Tabulon3::newGraphic()
{
}

bool Tabulon3::saveFile(const QString &fileName)
{
    Q_UNUSED(fileName)
    return false;
}

bool Tabulon3::loadFile(const QString &fileName, KvGraphicCollection *target, QByteArray *geometry)
{
    Q_UNUSED(fileName) Q_UNUSED(target) Q_UNUSED(geometry)
    return false;
}

int Tabulon3::mergeGraphicsFromFile(const QString &fileName, QByteArray *geometry)
{
    Q_UNUSED(fileName) Q_UNUSED(geometry)
    return 0;
}

void Tabulon3::documentLoaded(QByteArray *geometry)
{
    Q_UNUSED(geometry)
}
