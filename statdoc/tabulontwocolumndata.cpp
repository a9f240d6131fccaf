// Bivariate statistics of two columns and the seven regression fits.

#include "tabulontwocolumndata.h"

#include "tbnnumbertext.h"

#include <cmath>

namespace {

bool isMissing(double x)
{
    return x == Tbn_MISSING_VALUE;
}

bool isMasked(const TabulonValue &v)
{
    return (v.kind & TbnCellKindMask) == TbnCellMasked;
}

// The weight a cell carries in the statistics: none when masked or without a number.
double weightOf(const TabulonCell &c)
{
    return (isMasked(c) || isMissing(c.value)) ? 0.0 : c.frequency;
}

// Placeholder text of computed cells in the private scratch columns: the sorted copy
// of a column treats a number without text as a barrier. These texts are never shown.
const QString &scratchText()
{
    static const QString text(QLatin1Char('#'));
    return text;
}

TabulonCell scratchCell(double value, double frequency)
{
    TabulonCell c;
    c.value = c.upper = value;
    c.text = isMissing(value) ? QString() : scratchText();
    c.frequency = frequency;
    return c;
}

// The median of a scratch column as the column statistics give it.
double columnMedian(TabulonColumn3 &column)
{
    QList<TabulonCell> scratch;
    column.computeStatisticsNoMode(scratch);
    return column.median;
}

// Solves the 3×3 system m·s = v by elimination with partial pivoting.
bool solve3(long double m[3][3], long double v[3], long double s[3])
{
    for (int k = 0; k < 3; ++k) {
        int p = k;
        for (int i = k + 1; i < 3; ++i) {
            if (std::fabs(static_cast<double>(m[i][k])) > std::fabs(static_cast<double>(m[p][k])))
                p = i;
        }
        if (m[p][k] == 0)
            return false;
        if (p != k) {
            for (int j = 0; j < 3; ++j)
                std::swap(m[k][j], m[p][j]);
            std::swap(v[k], v[p]);
        }
        for (int i = k + 1; i < 3; ++i) {
            const long double f = m[i][k] / m[k][k];
            for (int j = k; j < 3; ++j)
                m[i][j] -= f * m[k][j];
            v[i] -= f * v[k];
        }
    }
    for (int k = 2; k >= 0; --k) {
        long double t = v[k];
        for (int j = k + 1; j < 3; ++j)
            t -= m[k][j] * s[j];
        s[k] = t / m[k][k];
    }
    return true;
}

} // namespace

TabulonTwoColumnData::TabulonTwoColumnData() = default;

void TabulonTwoColumnData::setColumnArray(TabulonColumn3 *columns)
{
    for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
        m_columns[static_cast<std::size_t>(i)] = columns ? columns + i : nullptr;
}

void TabulonTwoColumnData::setColumnArray(const std::array<TabulonColumn3 *, Tbn_COLUMN_COUNT> &columns)
{
    m_columns = columns;
}

TabulonColumn3 *TabulonTwoColumnData::column(int index) const
{
    if (index < 0 || index >= Tbn_COLUMN_COUNT)
        return nullptr;
    return m_columns[static_cast<std::size_t>(index)];
}

// ---- Pairing ------------------------------------------------------------------------------

int TabulonTwoColumnData::pairedRowLimit(int xColumn, int yColumn) const
{
    const TabulonColumn3 *x = column(xColumn);
    const TabulonColumn3 *y = column(yColumn);
    if (!x || !y)
        return 0;
    // The row-number column holds all 10000 rows: the other column sets the extent.
    if (xColumn == Tbn_ROW_NUMBER_COLUMN && yColumn != Tbn_ROW_NUMBER_COLUMN)
        return y->rowCount();
    if (yColumn == Tbn_ROW_NUMBER_COLUMN && xColumn != Tbn_ROW_NUMBER_COLUMN)
        return x->rowCount();
    return std::max(x->rowCount(), y->rowCount());
}

TbnRegressionResult TabulonTwoColumnData::computeRegression(int xColumn, int yColumn, int type)
{
    m_fit = TbnRegressionResult();
    m_fit.type = type;
    m_xColumn = xColumn;
    m_yColumn = yColumn;
    m_fitX = &m_xWork;
    m_fitY = &m_yWork;
    m_xWork.clear();
    m_yWork.clear();
    m_xTransformed.clear();
    m_yTransformed.clear();

    const TabulonColumn3 *xc = column(xColumn);
    const TabulonColumn3 *yc = column(yColumn);
    if (!xc || !yc) {
        failFit(TbnRegNoData); // nothing to pair
        m_result = m_fit;
        return m_result;
    }

    // Walk both sparse cell lists together; a row without a cell reads as the default
    // cell (missing, frequency 0), so it is unpaired and only the other cell counts.
    const int limit = pairedRowLimit(xColumn, yColumn);
    const QList<TabulonCell> &xs = xc->cells();
    const QList<TabulonCell> &ys = yc->cells();
    int i = 0, j = 0;
    double pairs = 0;
    while (true) {
        const int xr = i < xs.size() ? xs.at(i).row : Tbn_MAX_ROWS;
        const int yr = j < ys.size() ? ys.at(j).row : Tbn_MAX_ROWS;
        const int row = std::min(xr, yr);
        if (row >= limit)
            break;
        const TabulonCell *x = xr == row ? &xs.at(i++) : nullptr;
        const TabulonCell *y = yr == row ? &ys.at(j++) : nullptr;
        const bool paired = x && y && x->frequency != 0 && y->frequency != 0
            && !isMissing(x->value) && !isMissing(y->value) && !isMasked(*x) && !isMasked(*y);
        if (!paired) {
            if ((x && x->frequency != 0) || (y && y->frequency != 0))
                m_fit.unpairedFrequency = true;
            continue; // the work columns read missing with frequency 0 there
        }
        TabulonCell xw = *x;
        TabulonCell yw = *y;
        if (x->frequency != y->frequency) {
            const double f = std::trunc(std::max(x->frequency, y->frequency));
            xw.frequency = yw.frequency = f;
        }
        pairs = tbnTruncToInt(pairs + xw.frequency);
        m_xWork.setCell(row, xw);
        m_yWork.setCell(row, yw);
    }
    m_fit.pairCount = tbnTruncToInt(pairs);

    switch (type) {
    case Tbn_REG_LINEAR: fitLinear(); break;
    case Tbn_REG_QUAD: fitQuadratic(); break;
    case Tbn_REG_POWER: fitPower(); break;
    case Tbn_REG_EXP: fitExponential(); break;
    case Tbn_REG_LN: fitLogarithmic(); break;
    case Tbn_REG_MEDMED: fitMedianMedian(); break;
    case Tbn_REG_RECIP: fitReciprocal(); break;
    default: break;
    }
    m_result = m_fit;
    return m_result;
}

// ---- Fits ----------------------------------------------------------------------------------

void TabulonTwoColumnData::startFit(int type)
{
    m_fit.type = type;
    m_fit.status = TbnRegFitted;
}

void TabulonTwoColumnData::failFit(int status)
{
    // A failed fit keeps no coefficients of earlier data.
    m_fit.status = status;
    m_fit.a = m_fit.b = m_fit.c = 0;
    m_fit.covariance = m_fit.sumOfProducts = 0;
}

void TabulonTwoColumnData::rowsOfColumns(const TabulonColumn3 &x, const TabulonColumn3 &y,
                                         Rows &out) const
{
    out.clear();
    const QList<TabulonCell> &xs = x.cells();
    const QList<TabulonCell> &ys = y.cells();
    out.reserve(static_cast<std::size_t>(std::max(xs.size(), ys.size())));
    int i = 0, j = 0;
    while (i < xs.size() || j < ys.size()) {
        const int xr = i < xs.size() ? xs.at(i).row : INT_MAX;
        const int yr = j < ys.size() ? ys.at(j).row : INT_MAX;
        const int row = std::min(xr, yr);
        Row r{Tbn_MISSING_VALUE, Tbn_MISSING_VALUE, 0, 0};
        if (xr == row) {
            const TabulonCell &c = xs.at(i++);
            r.x = c.value;
            r.fx = weightOf(c);
        }
        if (yr == row) {
            const TabulonCell &c = ys.at(j++);
            r.y = c.value;
            r.fy = weightOf(c);
        }
        if (r.fx != 0 || r.fy != 0)
            out.push_back(r);
    }
}

void TabulonTwoColumnData::linearOnRows(const Rows &rows)
{
    m_fit.status = TbnRegFitted;

    // Counts and means as the column statistics give them (n is the running sum of the
    // frequencies, truncated).
    double nx = 0, ny = 0, sx = 0, sy = 0;
    for (const Row &r : rows) {
        if (r.fx != 0) {
            nx = tbnTruncToInt(nx + r.fx);
            sx += r.fx * r.x;
        }
        if (r.fy != 0) {
            ny = tbnTruncToInt(ny + r.fy);
            sy += r.fy * r.y;
        }
    }
    if (nx != ny) {
        failFit(TbnRegDifferentCounts);
        return;
    }
    if (nx < 2) {
        failFit(nx == 1 ? TbnRegOnePoint : TbnRegNoData);
        return;
    }
    const double n = nx;
    const double mx = sx / n;
    const double my = sy / n;

    // Second pass about the means: Σxy/n - x̄ȳ cancels when the spread is small beside
    // the values.
    double sxx = 0, syy = 0, sxy = 0, products = 0;
    for (const Row &r : rows) {
        if (r.fx != 0) {
            const double d = r.x - mx;
            sxx += r.fx * d * d;
        }
        if (r.fy != 0) {
            const double d = r.y - my;
            syy += r.fy * d * d;
        }
        if (r.fx != 0 && r.fy != 0) {
            sxy += r.fx * (r.x - mx) * (r.y - my);
            products += r.x * r.y * r.fx;
        } else {
            m_fit.status = TbnRegUnpaired;
        }
    }
    const double cov = sxy / n;
    const double varx = sxx / n;
    const double vary = syy / n;
    m_fit.c = cov / std::sqrt(varx) / std::sqrt(vary);
    m_fit.b = cov / varx;
    m_fit.a = my - m_fit.b * mx;
    m_fit.covariance = cov;
    m_fit.sumOfProducts = products;
}

void TabulonTwoColumnData::fitLinear()
{
    rowsOfColumns(*m_fitX, *m_fitY, m_rows);
    linearOnRows(m_rows);
}

void TabulonTwoColumnData::fitQuadratic()
{
    startFit(Tbn_REG_QUAD);
    rowsOfColumns(*m_fitX, *m_fitY, m_rows);

    double nx = 0, ny = 0;
    double w = 0, sx = 0;
    for (const Row &r : m_rows) {
        if (r.fx != 0)
            nx = tbnTruncToInt(nx + r.fx);
        if (r.fy != 0)
            ny = tbnTruncToInt(ny + r.fy);
        if (r.fx != 0 && r.fy != 0) {
            w += r.fx;
            sx += r.fx * r.x;
        } else {
            m_fit.status = TbnRegUnpaired;
        }
    }
    if (nx != ny) {
        failFit(TbnRegDifferentCounts);
        return;
    }
    if (nx < 3) {
        failFit(nx >= 1 ? TbnRegQuadTooFew : TbnRegNoData);
        return;
    }

    // Least squares in the centred and scaled variable u = (x - m) / s, where the
    // normal equations are well conditioned; then back to powers of x.
    const double m = sx / w;
    double ss = 0;
    for (const Row &r : m_rows) {
        if (r.fx != 0 && r.fy != 0)
            ss += r.fx * (r.x - m) * (r.x - m);
    }
    double s = std::sqrt(ss / w);
    if (!(s > 0))
        s = 1; // all x equal: the system below is singular

    long double su[5] = {0, 0, 0, 0, 0}; // Σ w·u^k
    long double sy[3] = {0, 0, 0};       // Σ w·y·u^k
    for (const Row &r : m_rows) {
        if (r.fx == 0 || r.fy == 0)
            continue;
        const long double u = (r.x - m) / s;
        const long double f = r.fx;
        long double p = f;
        for (int k = 0; k < 5; ++k) {
            su[k] += p;
            if (k < 3)
                sy[k] += p * r.y;
            p *= u;
        }
    }
    long double mat[3][3] = {{su[0], su[1], su[2]}, {su[1], su[2], su[3]}, {su[2], su[3], su[4]}};
    long double v[3] = {sy[0], sy[1], sy[2]};
    long double coef[3] = {0, 0, 0};
    if (!solve3(mat, v, coef)) {
        m_fit.a = m_fit.b = m_fit.c = std::nan("");
        return;
    }
    const long double alpha = coef[0], beta = coef[1], gamma = coef[2];
    const long double ms = m / static_cast<long double>(s);
    m_fit.c = static_cast<double>(gamma / (static_cast<long double>(s) * s));
    m_fit.b = static_cast<double>(beta / s - 2 * gamma * ms / s);
    m_fit.a = static_cast<double>(alpha - beta * ms + gamma * ms * ms);
}

void TabulonTwoColumnData::transformedRows(int type, Rows &out)
{
    rowsOfColumns(m_xWork, m_yWork, m_rows);
    out.clear();
    out.reserve(m_rows.size());
    for (Row r : m_rows) {
        // A missing value counts as passing; it carries no weight.
        const bool xOk = isMissing(r.x) || r.x > 0;
        const bool yOk = isMissing(r.y) || r.y > 0;
        switch (type) {
        case Tbn_REG_POWER:
            if (!xOk || !yOk)
                continue;
            if (!isMissing(r.x))
                r.x = std::log(r.x);
            if (!isMissing(r.y))
                r.y = std::log(r.y);
            break;
        case Tbn_REG_EXP:
            if (!yOk)
                continue;
            if (!isMissing(r.y))
                r.y = std::log(r.y);
            break;
        case Tbn_REG_LN:
            if (!xOk)
                continue;
            if (!isMissing(r.x))
                r.x = std::log(r.x);
            break;
        case Tbn_REG_RECIP:
            if (r.x == 0) {
                m_fit.status = TbnRegReciprocalZero;
                continue;
            }
            if (!isMissing(r.x))
                r.x = 1 / r.x;
            break;
        default:
            break;
        }
        out.push_back(r);
    }
}

void TabulonTwoColumnData::transformedFit(int type)
{
    startFit(type);
    Rows rows;
    transformedRows(type, rows);
    if (m_fit.status == TbnRegReciprocalZero) {
        failFit(TbnRegReciprocalZero);
        return;
    }
    linearOnRows(rows);
    if (m_fit.isFitted() && (type == Tbn_REG_POWER || type == Tbn_REG_EXP))
        m_fit.a = std::exp(m_fit.a);
}

void TabulonTwoColumnData::fitPower()
{
    transformedFit(Tbn_REG_POWER);
}

void TabulonTwoColumnData::fitExponential()
{
    transformedFit(Tbn_REG_EXP);
}

void TabulonTwoColumnData::fitLogarithmic()
{
    transformedFit(Tbn_REG_LN);
}

void TabulonTwoColumnData::fitReciprocal()
{
    transformedFit(Tbn_REG_RECIP);
}

void TabulonTwoColumnData::fitMedianMedian()
{
    startFit(Tbn_REG_MEDMED);
    QList<TabulonCell> scratch;
    m_fitX->computeStatisticsNoMode(scratch);
    m_fitY->computeMoments();
    const int n = m_fitX->n;
    if (n != m_fitY->n) {
        failFit(TbnRegDifferentCounts);
        return;
    }
    if (n < 3) {
        // Two points give no thirds: no line rather than a meaningless one.
        failFit(n >= 1 ? TbnRegOnePoint : TbnRegNoData);
        return;
    }
    const int d = n / 3;
    const QList<TabulonCell> &sorted = m_fitX->sortedCells();

    // The y values of the rows that hold the first d and the last d sorted x cells.
    auto thirdMedian = [&](int from, int to) {
        m_xTransformed.clear();
        for (int k = from; k <= to; ++k) {
            if (k < 0 || k >= sorted.size())
                continue;
            const TabulonCell y = m_fitY->cellForRow(sorted.at(k).row);
            TabulonCell c = scratchCell(y.value, y.frequency);
            if (!y.text.isEmpty())
                c.text = y.text;
            m_xTransformed.setCell(k, c);
        }
        return columnMedian(m_xTransformed);
    };
    const double yL = thirdMedian(0, d - 1);
    int m = 0;
    for (const TabulonCell &c : m_fitX->cells()) {
        if (c.frequency > 0)
            ++m;
    }
    const double yR = thirdMedian(m - d, m - 1);
    const double b = (yR - yL) / (m_fitX->upperThirdMedian - m_fitX->lowerThirdMedian);
    m_fit.b = b;

    // Intercept: the median of the residuals y - b·x.
    m_xTransformed.clear();
    const QList<TabulonCell> &xs = m_fitX->cells();
    const QList<TabulonCell> &ys = m_fitY->cells();
    int i = 0, j = 0;
    while (i < xs.size() || j < ys.size()) {
        const int xr = i < xs.size() ? xs.at(i).row : INT_MAX;
        const int yr = j < ys.size() ? ys.at(j).row : INT_MAX;
        const int row = std::min(xr, yr);
        const TabulonCell *x = xr == row ? &xs.at(i++) : nullptr;
        const TabulonCell *y = yr == row ? &ys.at(j++) : nullptr;
        const double fx = x ? weightOf(*x) : 0;
        const double fy = y ? weightOf(*y) : 0;
        if ((fx != 0) != (fy != 0))
            m_fit.status = TbnRegUnpaired;
        if (x && y && !isMissing(x->value) && !isMissing(y->value))
            m_xTransformed.setCell(row, scratchCell(y->value - b * x->value, fy));
    }
    m_fit.a = columnMedian(m_xTransformed);
}

// ---- Prediction -----------------------------------------------------------------------------

double TabulonTwoColumnData::modelValue(int type, double a, double b, double c, double x)
{
    if (isMissing(x))
        return Tbn_MISSING_VALUE;
    double y;
    switch (type) {
    case Tbn_REG_LINEAR:
    case Tbn_REG_MEDMED: y = a + b * x; break;
    case Tbn_REG_QUAD: y = a + b * x + c * x * x; break;
    case Tbn_REG_POWER: y = a * std::pow(x, b); break;
    case Tbn_REG_EXP: y = a * std::exp(b * x); break;
    case Tbn_REG_LN: y = a + b * std::log(x); break;
    case Tbn_REG_RECIP:
        if (std::fabs(x) <= 1e-7)
            return Tbn_MISSING_VALUE;
        y = a + b / x;
        break;
    default: return Tbn_MISSING_VALUE;
    }
    return std::isfinite(y) ? y : Tbn_MISSING_VALUE;
}

TabulonValue TabulonTwoColumnData::predictValue(double x, int type) const
{
    TabulonValue v;
    v.value = v.upper = Tbn_MISSING_VALUE;
    v.frequency = 1;
    v.kind = TbnCellNormal;
    if (type < Tbn_REG_LINEAR || type > Tbn_REG_RECIP)
        return v;
    const double y = m_result.isFitted()
        ? modelValue(type, m_result.a, m_result.b, m_result.c, x) : Tbn_MISSING_VALUE;
    if (isMissing(y)) {
        v.frequency = 0;
        return v;
    }
    v.value = v.upper = y;
    v.rebuildText();
    return v;
}

// ---- Statistics-table rows -----------------------------------------------------------------

QStringList TabulonTwoColumnData::regressionLabels()
{
    static const char *const tags[] = {"Tbn_REG_LINEAR", "Tbn_REG_QUAD", "Tbn_REG_POWER", "Tbn_REG_EXP",
                                       "Tbn_REG_LN", "Tbn_REG_MEDMED", "Tbn_REG_RECIP"};
    const int type = m_result.type;
    QStringList labels;
    if (type >= Tbn_REG_LINEAR && type <= Tbn_REG_RECIP) {
        labels << QString::fromLatin1(tags[type]) << tr("n");
        switch (type) {
        case Tbn_REG_LINEAR:
            labels << tr("\"- Linear Regression\"") << tr("r") << tr("y \"intercept\"   a")
                   << tr("\"slope\"   b") << tr("y=a+bx") << tr("\"Covariance\"")
                   << tr("\"Sum of Products\"   SIxy");
            break;
        case Tbn_REG_QUAD:
            labels << tr("\"- Quadratic Regression\"") << tr("a") << tr("b") << tr("c")
                   << tr("y=a+bx+cx2");
            break;
        case Tbn_REG_POWER:
            labels << tr("\"- Power Regression\"") << tr("r") << tr("a") << tr("b") << tr("y=a*x^b");
            break;
        case Tbn_REG_EXP:
            labels << tr("\"- Exponential Regression\"") << tr("r") << tr("a") << tr("b")
                   << tr("y=a*b^x");
            break;
        case Tbn_REG_LN:
            labels << tr("\"- Logarithmic Regression\"") << tr("r") << tr("a") << tr("b")
                   << tr("y=a+b*ln(x)");
            break;
        case Tbn_REG_MEDMED:
            labels << tr("\"- Median Line\"") << tr("y \"intercept\"   a") << tr("\"slope\"   b")
                   << tr("y=a+bx");
            break;
        case Tbn_REG_RECIP:
            labels << tr("\"- Reciprocal Regression\"") << tr("r") << tr("a") << tr("b") << tr("a+b/x");
            break;
        }
    }
    const int variant = type == Tbn_REG_MEDMED ? 2 : 1;
    QStringList summary = TabulonColumn3::statisticLabels(variant);
    if (!summary.isEmpty())
        summary.removeFirst();
    for (int k = 0; k < 2; ++k)
        labels << tr("\"- Summary Statistics\"") << summary;
    return labels;
}

QStringList TabulonTwoColumnData::regressionValues()
{
    const TbnRegressionResult &f = m_result;
    auto num = [](double x) { return formatNumber(x, -1); };
    TabulonColumn3 *xc = column(m_xColumn);
    TabulonColumn3 *yc = column(m_yColumn);
    const QString X = xc ? xc->displayName(false) : QString();
    const QString Y = yc ? yc->displayName(false) : QString();
    const QString a = num(f.a), b = num(f.b), c = num(f.c);
    const QString plus = QStringLiteral(" + ");
    const QString eq = QStringLiteral(" = ");

    QStringList values;
    values << formatNumber(f.pairCount, -1) << QString();
    QStringList model;
    switch (f.type) {
    case Tbn_REG_LINEAR:
        model << num(f.c) << a << b << Y + eq + a + plus + b + X << num(f.covariance)
              << num(f.sumOfProducts);
        break;
    case Tbn_REG_QUAD:
        model << a << b << c << Y + eq + a + plus + b + X + plus + c + X + QStringLiteral("^2");
        break;
    case Tbn_REG_POWER:
        model << c << a << b << Y + eq + a + QStringLiteral("*") + X + QStringLiteral("^") + b;
        break;
    case Tbn_REG_EXP:
        model << c << a << b << Y + eq + a + QStringLiteral("*e^(") + b + X + QStringLiteral(")");
        break;
    case Tbn_REG_LN:
        model << c << a << b << Y + eq + a + plus + b + QStringLiteral(" ln(") + X + QStringLiteral(")");
        break;
    case Tbn_REG_MEDMED:
        model << a << b << Y + eq + a + plus + b + X;
        break;
    case Tbn_REG_RECIP:
        model << c << a << b << Y + eq + a + plus + b + QStringLiteral("/(") + X + QStringLiteral(")");
        break;
    default:
        break;
    }
    if (!f.isFitted()) {
        // No fitted model: blank rows rather than numbers of nothing.
        for (QString &t : model)
            t.clear();
    }
    values << model;

    const int variant = f.type == Tbn_REG_MEDMED ? 2 : 1;
    if (xc)
        values << xc->statisticValues(variant);
    if (yc)
        values << yc->statisticValues(variant);
    return values;
}
