#ifndef TBNGRAPHTESTDATA_H
#define TBNGRAPHTESTDATA_H

// Data for the grouped-data graph tests: values and class intervals typed into a page's
// columns as the data table leaves them.
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "tabulondata3.h"
#include "tabulonwidget.h"

namespace TbnGraphTest {

struct Interval
{
    double low, high, frequency;
};

inline void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    for (int row = 0; row < values.size(); ++row)
        doc.columns[column].setText(row, QString::number(values.at(row), 'f', 3));
    doc.columns[column].invalidateStatistics();
}

// Class intervals in column group and their frequencies in the column after it: the
// frequency cells carry the bounds of their row's interval.
inline void setIntervals(TabulonData3 &doc, int group, const QList<Interval> &classes)
{
    TabulonColumn3 &freq = doc.columns[group + 1];
    freq.setUserType(TbnColumnFrequency);
    for (int row = 0; row < classes.size(); ++row) {
        const QString interval = QStringLiteral("%1-%2").arg(classes[row].low).arg(classes[row].high);
        doc.columns[group].setText(row, interval);
        freq.setValueFromText(row, interval);
        freq.setFrequencyFromText(row, QString::number(classes[row].frequency));
    }
    doc.fixColumnTypes();
    QCOMPARE(freq.type(), TbnColumnFrequency);
    QCOMPARE(freq.partnerType, TbnColumnGroup);
    freq.invalidateStatistics();
}

// Values in column and their frequencies, typed as texts ("2.5", "0.125"), in the
// frequency column after it, as the data table leaves a data column with its counts.
inline void setValueFrequencies(TabulonData3 &doc, int column, const QList<double> &values,
                                const QStringList &frequencies)
{
    TabulonColumn3 &freq = doc.columns[column + 1];
    freq.setUserType(TbnColumnFrequency);
    for (int row = 0; row < values.size(); ++row) {
        const QString value = QString::number(values.at(row));
        doc.columns[column].setText(row, value);
        freq.setValueFromText(row, value);
        freq.setFrequencyFromText(row, frequencies.value(row));
    }
    doc.fixColumnTypes();
    QCOMPARE(freq.partnerType, TbnColumnData);
    freq.invalidateStatistics();
}

inline bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// Writes page as a document does and reads it into reopened; true when the read succeeded.
inline bool reopenPage(const TabulonWidget &page, TabulonWidget &reopened)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << page;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    in >> reopened;
    return in.status() == QDataStream::Ok;
}

} // namespace TbnGraphTest

#endif
