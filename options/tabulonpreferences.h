#ifndef TABULONPREFERENCES_H
#define TABULONPREFERENCES_H

#include "kvpropertiespage.h"
#include "kvtreeproperties.h"

#include <QString>
#include <QVector>

class KvColorButton;
class KvGraphicCollection;
class KvOptionPlane5;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TabulonCollection;
class TabulonCompatibility;
class TabulonWidget;

// The program's preferences: the current page's plane style, the statistics
// conventions, the picture resolutions and zoom, and the settings file.
class TabulonPreferencesTree : public KvTreeProperties
{
    Q_OBJECT
public:
    // currentPage may be null: the Axes page then has nothing to edit and is disabled,
    // and Reset works on scratch options (it still re-creates the settings file).
    TabulonPreferencesTree(TabulonCollection *collection, TabulonWidget *currentPage,
                           const QString &settingsFileName, QWidget *parent = nullptr);
    ~TabulonPreferencesTree() override;

    TabulonWidget *page() const { return currentGraph; }
    QString settingsFile() const { return settingsFileName; }

public slots:
    void setAsDefault() override {}

private:
    TabulonWidget *currentGraph = nullptr;
    QString settingsFileName;
};

// The statistics conventions: quartiles, seasonalised data and percentiles.
class TbnStatPreferencesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit TbnStatPreferencesPage(TabulonCompatibility *conventions, QWidget *parent = nullptr);

    QRadioButton *exclude = nullptr, *include = nullptr, *p75 = nullptr;
    QRadioButton *methodOne = nullptr, *methodTwo = nullptr;
    QRadioButton *interpolated = nullptr, *discrete = nullptr;

public slots:
    void updateWidgets() override;
    virtual void updateOptions();
    void update() override;

private:
    TabulonCompatibility *conventions = nullptr;
};

// Plane-wide settings of the current page: background, sizes, tick side and layout
// switches; every axis value is shown for x and written to x and y.
class KvAxesPreferencesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvAxesPreferencesPage(KvOptionPlane5 *plane, QWidget *parent = nullptr);

    QCheckBox *fillBackground = nullptr;
    KvColorButton *backgroundColor = nullptr;
    QLineEdit *originRadius = nullptr, *breakWidth = nullptr, *breakHeight = nullptr,
              *axisTickSize = nullptr, *arrowSize = nullptr;
    QRadioButton *bothSides = nullptr, *aboveRight = nullptr, *aboveLeft = nullptr,
                 *belowRight = nullptr, *belowLeft = nullptr;
    QCheckBox *blankUnderScale = nullptr, *allowSpaceForArrows = nullptr,
              *expandGridToEdge = nullptr, *restrictGraphToGrid = nullptr;

public slots:
    void updateWidgets() override;
    virtual void updateOptions();
    void update() override;

private:
    KvOptionPlane5 *plane = nullptr;
};

// The document's picture preferences: the three resolutions, transparent PNG, zoom.
class KvGeneralPreferencesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvGeneralPreferencesPage(KvGraphicCollection *collection, QWidget *parent = nullptr);

    QComboBox *copyResolution = nullptr, *exportResolution = nullptr, *oleResolution = nullptr;
    QCheckBox *transparentPNG = nullptr;
    QComboBox *viewZoom = nullptr;

public slots:
    void updateWidgets() override;
    virtual void updateOptions();
    void update() override;

private:
    KvGraphicCollection *collection = nullptr;
    QVector<int> resolutions;
};

// Factory reset of every setting, and the settings file opened for editing.
class Tbn3ResetPreferencesPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    Tbn3ResetPreferencesPage(TabulonWidget *currentPage, const QString &settingsFileName,
                             QWidget *parent = nullptr);

    QPushButton *resetButton = nullptr;
    QPushButton *editConfigButton = nullptr;

public slots:
    void reset();
    void editConfig();

private:
    TabulonWidget *currentGraph = nullptr;
    QString settingsFileName;
};

#endif
