#ifndef KVOPTIONPLANE5_H
#define KVOPTIONPLANE5_H

#include <QColor>
#include <QDataStream>
#include <QString>

#include "kvoptionaxis.h"
#include "kvoptiongrid.h"
#include "kvpen.h"

class KvSettingsReader;

// Every user-settable option of one coordinate plane: three axes, the grid and the
// plane's own settings. Kept by value; stored in the settings (group, group + "-x",
// "-y", "-s", "-Grid"), in the document stream ("KvOptionPlane5", version 3) and read
// from the raw record of old documents ("KvOptionPlane4").
class KvOptionPlane5
{
public:
    KvOptionPlane5();
    virtual ~KvOptionPlane5();
    KvOptionPlane5(const KvOptionPlane5 &other) = default;
    KvOptionPlane5 &operator=(const KvOptionPlane5 &other) = default;

    // kind 0 plain, 1 and 2 (y axis type left 0), 3 normal-distribution ranges,
    // 4 statistics (the page document's), 5 with the supplementary axis.
    virtual void setDefaults(int kind, const QString &group);
    virtual void setKindDefaults(int kind, const QString &group);
    virtual void setPlainDefaults();
    virtual void setStandardDefaults();
    virtual void setTrigDefaults();
    virtual void copyFrom(const KvOptionPlane5 &other);
    // From the program's settings, or from the given reader (every group a record and
    // its parts read comes from that one reader).
    virtual void readSettings(const QString &group);
    void readSettings(const KvSettingsReader &settings, const QString &group);
    virtual void writeSettings(const QString &group) const;
    // Into the settings given, written when they are synced.
    void writeSettings(KvSettings &settings, const QString &group) const;

    // Sets Min and Max of the x and y axes and empties their category labels.
    void setRangeTexts(const QString &xMin, const QString &xMax, const QString &yMin, const QString &yMax);
    // Brings the plane's own bounded fields into the settings bounds (the axis and
    // grid records bound theirs when they are read).
    void clampToBounds();
    // The raw record of old documents: true when the tag matched, the version was above
    // 0 and the end marker closed the record. Font sizes are scaled by textScale.
    bool readVersion4(QDataStream &s, double textScale = legacyTextScale());

    bool defaultsApplied = false;
    KvOptionAxis xAxis;
    KvOptionAxis yAxis;
    KvOptionAxis sAxis;
    KvOptionGrid grid;
    int ShowOriginStyle = 1;
    int ShowOriginRadius = 5;
    KvPen ShowOriginPen;
    int StandardGap = 5;
    int AngleSystem = 0;
    int ScaleRestriction = 0;
    double xScaleMeasurement = 1000.0;
    double yScaleMeasurement = 1000.0;
    bool RectBias = false;
    double KeyZoomRatio = 1.33;
    bool FillBackground = false;
    QColor BackgroundColor;
    bool UseSupplementaryAxis = false;
    KvPen TriGraph_GridPen;
    QString TriGraph_A;
    QString TriGraph_B;
    QString TriGraph_C;
    double sizeFactor = 1.0;

    static const QString StreamTag;      // "KvOptionPlane5"
    static const QString LegacyTag;      // "KvOptionPlane4"
    static constexpr quint8 StreamVersion = 3;
};

// The plane block of the document stream. A block with another tag leaves the record
// as it was (the tag is consumed); versions 2 and 3 are read.
QDataStream &operator<<(QDataStream &out, const KvOptionPlane5 &plane);
QDataStream &operator>>(QDataStream &in, KvOptionPlane5 &plane);

#endif
