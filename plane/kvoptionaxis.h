#ifndef KVOPTIONAXIS_H
#define KVOPTIONAXIS_H

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "kvlegacystream.h"
#include "kvpen.h"

class KvSettings;
class KvSettingsReader;

// The fields of the axis record that assignment copies. Fields that the settings file
// keeps carry the name of their key.
struct KvOptionAxisFields
{
    bool defaultsApplied = false;
    QString NotateEnd;
    QString NotateEndAlt;
    QString NotateMid;
    bool NotateEndEqn = false;
    bool NotateMidEqn = false;
    QFont NotateMidFont;
    QColor notateMidColor;
    QFont ScaleFont;
    QColor scaleColor;
    QFont NotateEndFont;
    QColor notateEndColor;
    bool AutoMax = false;
    bool AutoMin = false;
    QString Max;
    QString Min;
    bool AutoMajor = true;
    bool AutoMinor = true;
    QString Major;
    QString Minor;
    bool ShowNegativeArrow = true;
    bool ShowPositiveArrow = true;
    bool ExpandScaleForArrows = true;
    bool AllowBreakScale = true;
    bool LargeGrid = false;
    bool reversed = false;
    bool restrictGraphToGrid = false;
    int BreakType = 1;
    int BreakWidth = 5;
    int BreakHeight = 5;
    int TickStyle = 0;
    int AxisPipSize = 5;
    int ArrowType = 1;
    int ArrowSize = 10;
    double ArrowRatio = 2.0;
    int StandardGap = 5;
    int ScaleGap = 5;
    bool LogScale = false;
    bool ShowAxis = true;
    bool ShowTicks = true;
    bool ShowScale = true;
    KvPen AxisPen;
    KvPen MinorTickPen;
    KvPen MajorTickPen;
    bool BlankUnderScale = false;
    bool ShowZero = false;
    bool RotateNotations = true;
    bool RotateScale = true;
    int AxisType = 0;
    bool LabelTickLocation = true;
    bool ShowTickAtZero = false;
    bool DetectAngleCues = false;
    bool ShowAsTime = false;
    bool Use24HourTime = false;
    bool ShowSeconds = false;
    double sizeFactor = 1.0;
    bool unsignedNegativeScale = false;
    bool useAlternativeNotation = false;
    bool expandAwayFromZeroOnly = true;
    bool fixedAxisType = false;
    QStringList categoryLabels;
};

// The options of one axis of the plane.
class KvOptionAxis : public KvOptionAxisFields
{
public:
    KvOptionAxis();
    KvOptionAxis(const KvOptionAxis &other) = default;
    // Copies every field except categoryData and the seven placement fields: those
    // belong to the axis that holds the record.
    KvOptionAxis &operator=(const KvOptionAxis &other)
    {
        KvOptionAxisFields::operator=(other);
        return *this;
    }

    // The full preset; the last character of name chooses the end notation
    // ("y": "y" and "Im(z)", "z": "z" and none, anything else "x" and "Re(z)").
    void setDefaults(const QString &name);
    // The light preset: fonts, range, steps, ticks, pens and a few switches.
    void setKindDefaults();

    void setCategoryLabels(const QStringList &labels, const QList<double> &data);
    // Sets the placement fields from AxisType (1, 2, 3, 4 and 8 have their own).
    void applyAxisType();
    // The number of category labels, or Max read as a number (the missing value when
    // unreadable) when there are none or only one empty label.
    double maximumValue() const;

    // Brings every bounded field into the range that the settings reader applies
    // (AxisType too unless told otherwise).
    void clampToBounds(bool includeAxisType = true);

    // From the program's settings, or from the given reader (every group a record and
    // its parts read comes from that one reader).
    void readSettings(const QString &group);
    void readSettings(const KvSettingsReader &settings, const QString &group);
    void writeSettings(const QString &group) const;
    // Into the settings given, written when they are synced.
    void writeSettings(KvSettings &settings, const QString &group) const;
    // The raw record of old documents; always true. Font sizes are scaled by textScale.
    bool readVersion4(QDataStream &s, double textScale = legacyTextScale());

    // Placement fields, set by applyAxisType or by the axis from its direction, and the
    // data beside the category labels; assignment leaves them as they are.
    bool placementVertical = false;
    bool placementSideA = true;
    bool placementSideB = true;
    int alignmentA = 0;
    int alignmentB = 0;
    int alignmentC = 0;
    bool placementFlipped = false;
    QList<double> categoryData;

    static constexpr quint8 StreamVersion = 7;
};

// The axis block of the document stream (version 7); the reader accepts 4 to 7 and
// brings every field into its bounds.
QDataStream &operator<<(QDataStream &out, const KvOptionAxis &axis);
QDataStream &operator>>(QDataStream &in, KvOptionAxis &axis);

#endif
