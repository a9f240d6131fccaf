#ifndef TABULONTWOCOLUMNDATA_H
#define TABULONTWOCOLUMNDATA_H

#include "tabuloncolumn3.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <vector>

class TabulonData3;

// The models an x and a y column can be fitted to (the data-set option
// "RegressionModel" holds one of them).
enum TbnRegressionType : int {
    Tbn_REG_LINEAR = 0, // y = a + b·x, least squares
    Tbn_REG_QUAD = 1,   // y = a + b·x + c·x², least squares
    Tbn_REG_POWER = 2,  // y = a·x^b, through ln y on ln x
    Tbn_REG_EXP = 3,    // y = a·e^(b·x), through ln y on x
    Tbn_REG_LN = 4,     // y = a + b·ln x
    Tbn_REG_MEDMED = 5, // y = a + b·x, median-median line
    Tbn_REG_RECIP = 6,  // y = a + b/x
};

// What a fit tells its caller besides the coefficients.
enum TbnRegressionStatus : int {
    TbnRegFitted = 0,
    TbnRegReciprocalZero = 1, // reciprocal model: a paired x is 0; nothing fitted
    TbnRegUnpaired = 2,       // a row had a frequency in only one column; fitted without it
    TbnRegNoData = 3,
    TbnRegDifferentCounts = 4,
    TbnRegOnePoint = 5,
    TbnRegQuadTooFew = 6,     // quadratic model with one or two points
};

// The outcome of one fit.
struct TbnRegressionResult
{
    int type = Tbn_REG_LINEAR;
    int status = TbnRegFitted;
    double a = 0;
    double b = 0;
    double c = 0;               // r, except for the quadratic model (the x² coefficient)
    double covariance = 0;      // linear-based fits only
    double sumOfProducts = 0;   // Σ x·y·f, linear-based fits only
    double pairCount = 0;       // the paired frequencies' sum, as written
    bool unpairedFrequency = false;

    // Status 0 or 2: the coefficients describe a fitted model.
    bool isFitted() const { return status == TbnRegFitted || status == TbnRegUnpaired; }
};

// Bivariate statistics and the seven regression fits of two columns of a page, the
// statistics-table rows of a two-column data set, and the column fillers of predicted
// values, residuals and generated bivariate data.
//
// An object is reused for many computations: each one starts from status 0 and from
// empty work columns, so nothing of an earlier computation reaches a new result.
class TabulonTwoColumnData
{
    Q_DECLARE_TR_FUNCTIONS(TabulonTwoColumnData)
public:
    TabulonTwoColumnData();
    TabulonTwoColumnData(const TabulonTwoColumnData &) = delete;
    TabulonTwoColumnData &operator=(const TabulonTwoColumnData &) = delete;

    // The page's 27 columns (A..Z and the row-number column, in that order), not owned.
    void setColumnArray(TabulonColumn3 *columns);
    void setColumnArray(const std::array<TabulonColumn3 *, Tbn_COLUMN_COUNT> &columns);
    // The 27 columns of a page document.
    void setColumnArray(TabulonData3 &document);
    TabulonColumn3 *column(int index) const;

    // Pairs the two columns, fits the model and returns the record (also kept in
    // result()). An index outside 0..26 (-1: unset) gives status 3 and no fit.
    TbnRegressionResult computeRegression(int xColumn, int yColumn, int type);

    // The model of the last computation at x. The missing value with frequency 0 for a
    // missing x, where the model is undefined, and after a failed fit.
    TabulonValue predictValue(double x, int type) const;

    // The statistics table's rows of the last computation: the labels are one entry
    // longer at their start than the values (label k + 1 describes value k).
    QStringList regressionLabels();
    QStringList regressionValues();
    // The labels of a fit's rows, as regressionLabels gives them after a computation of
    // that fit, and the heading of each of the two summaries they end in.
    static QStringList regressionLabels(int type);
    static QString summaryHeading();

    const TbnRegressionResult &result() const { return m_result; }
    int xColumnIndex() const { return m_xColumn; }
    int yColumnIndex() const { return m_yColumn; }

    // The fits; each reads the paired rows of the last computation (the transformed
    // fits through their transformation) and writes the record under way (fitRecord()).
    void fitLinear();
    void fitQuadratic();
    void fitPower();
    void fitExponential();
    void fitLogarithmic();
    void fitMedianMedian();
    void fitReciprocal();
    const TbnRegressionResult &fitRecord() const { return m_fit; }

    // One paired row: its page row, the values and their frequencies (0 for a masked
    // cell or a missing value). Paired rows carry the same frequency on both sides.
    struct Pair
    {
        int row;
        double x;
        double y;
        double fx;
        double fy;
    };
    using Pairs = std::vector<Pair>;
    // The paired rows of the last computation, in row order (the work data of the fits).
    const Pairs &pairedRows() const { return m_pairs; }

    // ---- Whole-column fillers -------------------------------------------------------------
    // Each computes the regression of the two columns first and writes into target.
    void fillPredictedY(int xColumn, int yColumn, int type, TabulonColumn3 *target);
    void fillPredictedX(int xColumn, int yColumn, int type, TabulonColumn3 *target);
    void fillResidualY(int xColumn, int yColumn, int type, TabulonColumn3 *target);
    void fillResidualX(int xColumn, int yColumn, int type, TabulonColumn3 *target);

    // Writes count random points (x in xMin..xMax) that follow the model with the given
    // coefficients into rows 0..count-1 of the two targets, with noise tuned until the
    // fitted correlation comes within 0.01 of |r| (at most 100 passes). Draws from the
    // program's 15-bit generator.
    void generateBivariateData(double xMin, double xMax, double a, double b, double c, int type,
                               double r, int count, TabulonColumn3 *xTarget,
                               TabulonColumn3 *yTarget);

    // Writes the seasonally adjusted values of a source column (A..Z) into target: each
    // value less the mean deviation from the moving average of period seasonLength at
    // its position in the season. A season length outside 1..10000, a source outside
    // A..Z, and a season position that never has a moving average give missing rows.
    void seasonalise(int seasonLength, int sourceColumn, TabulonColumn3 *target);

    // The model's y at x with the given coefficients; the missing value where it is
    // undefined or not a finite number (also for a type outside 0..6).
    static double modelValue(int type, double a, double b, double c, double x);

private:
    void startFit(int type);
    void failFit(int status);
    // The count checks every fit starts with: false (and the fit failed) when the two
    // counts differ (status 4) or are below minimum (tooFew; status 3 for none). Weights
    // that are shares (0.25, 0.5) add up to less than the points they weigh: points, the
    // x entries of positive weight, count where they are more than the sum.
    bool countsAllowFit(double nx, double ny, double points, int minimum, int tooFew);
    template <typename Read>
    void linearOnPairs(Read read);
    // The natural logarithms of the paired x (or y) values, taken once per pairing for
    // the power, exponential and logarithmic fits (0 in place of a value not positive).
    const std::vector<double> &pairLogs(bool ofX);
    // After the pairs were written other than by pairing two columns: what was derived
    // from them (the logarithms, whether every frequency is 1) is taken afresh.
    void pairsChanged();
    void transformedFit(int type);
    void fitPairs(int type); // the fit of the given type on m_pairs, into m_result
    double predictedX(double y) const;
    void fillPredicted(int xColumn, int yColumn, int type, TabulonColumn3 *target, bool residual);
    int pairedRowLimit(int xColumn, int yColumn) const;
    // Whether the column's values are weighed by a frequency column on their right.
    bool weighedByFrequencyColumn(int index) const;

    std::array<TabulonColumn3 *, Tbn_COLUMN_COUNT> m_columns{};
    TbnRegressionResult m_result;
    TbnRegressionResult m_fit;
    int m_yColumn = -1;
    int m_xColumn = -1;
    Pairs m_pairs;       // the paired copies of x and y
    // What m_pairs were paired from: the two columns at their cells' versions, and the
    // row limit. Versions are never given twice, so the same columns unchanged give the
    // same pairs, which the fits of one table then share instead of pairing again.
    struct PairSource
    {
        const TabulonColumn3 *x = nullptr;
        const TabulonColumn3 *y = nullptr;
        quint64 xVersion = 0;
        quint64 yVersion = 0;
        int limit = -1;
        bool unpairedFrequency = false;
        double pairCount = 0;
        bool xWeighed = false;
        bool yWeighed = false;
    };
    PairSource m_pairSource;
    std::vector<double> m_logX;
    std::vector<double> m_logY;
    bool m_logXReady = false;
    bool m_logYReady = false;
    bool m_unitPairs = false; // every pair of m_pairs has frequency 1
};

#endif
