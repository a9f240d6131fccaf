#ifndef VMROPTIONS_H
#define VMROPTIONS_H

#include <QChar>
#include <QColor>
#include <QFont>
#include <QString>

#include "kvpen.h"

// The four option profiles of the typesetter.
enum VmrProfile {
    VmrProfileMaths = 0,
    VmrProfilePlain = 4,
    VmrProfileCompact = 5,
    VmrProfileFormula = 6
};

// The option set every typesetting call carries: the notation the parser recognises,
// the fonts, sizes and colours of measuring and painting, and a few geometric constants.
// The gap between a fraction's bar and its parts as painting draws it, in pixels.
constexpr int Vmr_PAINTED_FRACTION_GAP = 2;

class VmrOptions
{
public:
    VmrOptions();
    explicit VmrOptions(int profile);
    VmrOptions(const VmrOptions &other) = default;
    // Copies every field except the identity, the force styles and a handful of
    // switches and lists that stay those of the set being assigned to.
    VmrOptions &operator=(const VmrOptions &other);

    void setProfileDefaults(int profile);
    // True when the options that decide the parse tree are the same.
    bool sameParseOptions(const VmrOptions &other) const;

    // Locale
    QChar decimalPoint;
    QChar listSeparator;

    // Fonts and colours
    QFont font;
    QColor textColor;
    QColor greekColor;
    QColor letterColor;
    QColor functionColor;
    QColor unitColor;
    QString functionFamily;
    QString unitFamily;
    bool plainColours = false;
    bool functionItalic = false;
    bool functionBold = false;
    bool letterItalic = false;
    bool letterBold = false;
    bool greekItalic = false;
    bool greekBold = false;
    bool unitBold = false;
    bool unitItalic = false;
    bool redCrosses = false;
    bool forceBold = false;
    bool forceItalic = false;
    bool forceColor = false;
    QColor forcedColor;
    int timesStyle = 0;

    // Sizes and geometry
    double sizeReduction = 0.0;
    int depthCap = 0;
    int scaleStepCap = 0;
    int fractionGap = 0;
    // The gap fractions and stacks are measured with: the one painting draws them
    // with (it puts the numerator two gaps above the denominator and sets the gap to
    // Vmr_PAINTED_FRACTION_GAP), or a wider one set here. Measured with less, a
    // fraction would paint its numerator above the room it was given.
    int measuredFractionGap() const;
    int boxPadding = 0;
    double inverseRaise = 0.0;
    int tabWidth = 0;
    KvPen linePen;
    int matrixRowGap = 0;    // hundredths of a millimetre
    int matrixColumnGap = 0; // hundredths of a millimetre
    int matrixAlignment = 0;   // 0 left, 1 centre, 2 right

    // Notation styles
    int letterStyleMode = 0;
    bool uprightLetters[26] = {};
    int letterVectorStyle = 0;
    int pointPairStyle = 0;
    int negativeNumberStyle = 0;
    bool minusAsDash = false;
    bool spacedOperators = false;
    bool opaqueBackground = false;

    // Parser switches
    bool plainMode = false;
    bool quotes = false;
    bool useMacros = false;
    bool arrows = false;
    bool wordKeywords = false;
    bool usePowerMacros = false;
    bool tabs = false;
    bool ringAsDegree = false;
    bool backtickDegree = false;
    bool subscripts = false;
    bool logBaseSubscripts = false;
    bool scientificE = false;
    bool combinations = false;
    bool separatorStacks = false;
    bool letterAnalysis = false;
    bool arcs = false;
    bool divisions = false;
    bool groupLimits = false;
    bool matrices = false;
    bool mixedNumbers = false;
    bool mixedWholeType = false;
    bool plusMinus = false;
    bool rebuildTables = false;

    // Keyword lists
    QString macroList; // separated by "%"
    QString powerMacroList;
    QString relationList;
    QString symbolList;
    QString operatorSymbolList;
    QString circledList;
    QString markList;
    QString numberSetList;
    QString extraSymbolList;
    QString greekList;
    QString functionList;
    QString inverseFunctionList;
    QString unitList;
    QString bigOperatorList;
    QString decorationList;

    // Identity
    int profile = 0;
    double scale = 0.0;
};

#endif
