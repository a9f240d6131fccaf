/*
 * Tests two classes that work together on graph data: KvGraphExtents, which holds x and y ranges,
 * a smallest gap and a list of bins, and TbnGraphComponent, which adds amounts to one bin of such
 * an object. Bins enter through addBin, which sums the frequencies of equal bins and widens binMin
 * and binMax. fitToBins then turns the bins into ranges and sets their frequencies to zero. After
 * that, components stack on the same bins by finding one, reading its count and adding to it, in
 * that order.
 */
#include <QtTest>

#include "kvgraphextents.h"
#include "tbngraphcomponent.h"
#include "tbntestbin.h"

#include <cmath>

class TestGraphExtents : public QObject
{
    Q_OBJECT
private slots:
    void startValues();
    void includeWidensOnlyWithValidOther();
    void addBinSumsEqualBins();
    void addBinDropsMissingValues();
    void binCountAt();
    void fitToBins();
    void fitToBinsKeepsWiderRanges();
    void fitToBinsWithoutBinsChangesNothing();
    void sortsAreStable();
    void findBinAmongManyBins();
    void findBinFollowsReorderAndRemoval();
    void clearUnsetBounds();
    void componentBinOperations();
    void componentStacking();
};

void TestGraphExtents::startValues()
{
    // Values are changed first, so that the checks after reset() cannot pass merely on what the
    // constructor set.
    KvGraphExtents e;
    e.xMin = 3;
    e.valid = true;
    e.addBin(tbnTestBin(1, 2, 3));
    e.reset();
    QCOMPARE(e.xMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.yMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.xMax, KvGraphExtents::UnsetMax);
    QCOMPARE(e.yMax, KvGraphExtents::UnsetMax);
    QCOMPARE(e.binMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.binMax, KvGraphExtents::UnsetMax);
    QCOMPARE(e.minGap, 100000000.0);
    QVERIFY(!e.valid);
    QVERIFY(e.bins.isEmpty());
}

void TestGraphExtents::includeWidensOnlyWithValidOther()
{
    KvGraphExtents e;
    KvGraphExtents a;
    a.xMin = -2; a.xMax = 5; a.yMin = 1; a.yMax = 4; a.minGap = 0.5;
    e.include(a); // not valid: ignored
    QVERIFY(!e.valid);
    QCOMPARE(e.xMin, KvGraphExtents::UnsetMin);

    a.valid = true;
    a.addBin(tbnTestBin(0, 1, 1));
    e.include(a);
    QVERIFY(e.valid);
    QCOMPARE(e.xMin, -2.0);
    QCOMPARE(e.xMax, 5.0);
    QCOMPARE(e.yMin, 1.0);
    QCOMPARE(e.yMax, 4.0);
    QCOMPARE(e.minGap, 0.5);
    QVERIFY(e.bins.isEmpty()); // bins are not merged

    KvGraphExtents b;
    b.valid = true;
    b.xMin = 1; b.xMax = 9; b.yMin = -3; b.yMax = 2; b.minGap = 2;
    // The second range is wider on two sides only. xMax goes from 5 to 9 and yMin from 1 to -3,
    // while xMin, yMax and the smaller gap of 0.5 stay.
    e.include(b);
    QCOMPARE(e.xMin, -2.0);
    QCOMPARE(e.xMax, 9.0);
    QCOMPARE(e.yMin, -3.0);
    QCOMPARE(e.yMax, 4.0);
    QCOMPARE(e.minGap, 0.5);
}

void TestGraphExtents::addBinSumsEqualBins()
{
    // Bins are equal when both bounds agree; the frequencies are then added, 4 + 5 = 9, and no
    // second entry is made.
    KvGraphExtents e;
    e.addBin(tbnTestBin(2, 3, 4));
    e.addBin(tbnTestBin(2, 3, 5));
    QCOMPARE(e.bins.size(), 1);
    QCOMPARE(e.bins[0].frequency, 9.0);
    // Same lower value, another upper value: a bin of its own.
    e.addBin(tbnTestBin(2, 4, 1));
    e.addBin(tbnTestBin(-1, 0, 1));
    QCOMPARE(e.bins.size(), 3);
    // binMin is the lowest lower bound, from the bin -1 to 0, and binMax the highest upper bound,
    // from the bin 2 to 4.
    QCOMPARE(e.binMin, -1.0);
    QCOMPARE(e.binMax, 4.0);
}

void TestGraphExtents::addBinDropsMissingValues()
{
    KvGraphExtents e;
    e.addBin(tbnTestBin(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE, 3));
    // One missing bound is enough to drop the bin, although its upper bound is a good number. A
    // dropped bin must not move binMin or binMax either.
    e.addBin(tbnTestBin(std::nan(""), 1, 3));
    QVERIFY(e.bins.isEmpty());
    QCOMPARE(e.binMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.binMax, KvGraphExtents::UnsetMax);
}

void TestGraphExtents::binCountAt()
{
    KvGraphExtents e;
    // Minus one means that no bin is there, which sets it apart from a bin whose count is zero.
    QCOMPARE(e.binCountAt(5), -1.0);
    // A bin's count is its frequency as summed: a share is not cut to a whole number,
    // a count past the int range not capped.
    e.addBin(tbnTestBin(5, 5, 2.7));
    QCOMPARE(e.binCountAt(5), 2.7);
    QCOMPARE(e.binCountAt(6), -1.0);
    e.bins[0].frequency = 3e9;
    QCOMPARE(e.binCountAt(5), 3e9);
}

void TestGraphExtents::fitToBins()
{
    KvGraphExtents e;
    e.addBin(tbnTestBin(0, 10, 3));
    e.addBin(tbnTestBin(10, 20, 7));
    // The highest frequency, 7, becomes yMax before the frequencies are zeroed. In the other
    // order, yMax would come out as 0.
    e.fitToBins();
    QVERIFY(e.valid);
    QCOMPARE(e.xMin, 0.0);
    QCOMPARE(e.xMax, 20.0);
    QCOMPARE(e.yMin, 0.0);
    QCOMPARE(e.yMax, 7.0);
    QCOMPARE(e.bins[0].frequency, 0.0);
    QCOMPARE(e.bins[1].frequency, 0.0);
}

void TestGraphExtents::fitToBinsKeepsWiderRanges()
{
    KvGraphExtents e;
    e.valid = true;
    // The bin covers 0 to 10 with a count of 3, all inside these ranges, so fitting may widen a
    // range but not shrink it.
    e.xMin = -5; e.xMax = 50; e.yMin = -2; e.yMax = 30;
    e.addBin(tbnTestBin(0, 10, 3));
    e.fitToBins();
    QCOMPARE(e.xMin, -5.0);
    QCOMPARE(e.xMax, 50.0);
    QCOMPARE(e.yMin, -2.0);
    QCOMPARE(e.yMax, 30.0);
}

void TestGraphExtents::findBinAmongManyBins()
{
    // Stacked series pool their classes here, up to some hundred thousand. Every class
    // added looks for its bin; a search that walks the list makes this loop run for
    // hours instead of moments.
    KvGraphExtents e;
    const int n = 1000000;
    for (int i = 0; i < n; ++i)
        e.addBin(tbnTestBin(i, i + 1, 1));
    // The second pass adds the same bins in reverse order. Each must be recognised, so the list
    // stays at n entries and each frequency becomes 1 + 2 = 3.
    for (int i = n - 1; i >= 0; --i)
        e.addBin(tbnTestBin(i, i + 1, 2));
    QCOMPARE(e.bins.size(), n);
    QCOMPARE(e.bins[0].frequency, 3.0);
    QCOMPARE(e.bins[n - 1].frequency, 3.0);
    QCOMPARE(e.findBin(tbnTestBin(n - 1, n, 0)), n - 1);
    QCOMPARE(e.findBin(tbnTestBin(12345, 12346, 0)), 12345);
    QCOMPARE(e.findBin(tbnTestBin(n, n + 1, 0)), -1);
    // The upper bound fits the first bin but the lower one does not. A bin is found by its exact
    // bounds, not by lying inside another.
    QCOMPARE(e.findBin(tbnTestBin(0.5, 1, 0)), -1);
    QCOMPARE(e.binMin, 0.0);
    QCOMPARE(e.binMax, double(n));
}

void TestGraphExtents::findBinFollowsReorderAndRemoval()
{
    // findBin returns a position in the list, so its answer has to change whenever the list is
    // sorted, shortened or emptied. Sorted descending, the bins start at 5, 3 and 1, and the bin 5
    // to 6 moves from position 2 to 0.
    KvGraphExtents e;
    e.addBin(tbnTestBin(1, 2, 1));
    e.addBin(tbnTestBin(3, 4, 1));
    e.addBin(tbnTestBin(5, 6, 1));
    QCOMPARE(e.findBin(tbnTestBin(5, 6, 0)), 2);
    e.sortBinsDescending();
    QCOMPARE(e.findBin(tbnTestBin(5, 6, 0)), 0);
    QCOMPARE(e.findBin(tbnTestBin(1, 2, 0)), 2);
    e.sortBinsAscending();
    QCOMPARE(e.findBin(tbnTestBin(1, 2, 0)), 0);
    // Bins taken off the end are not found any more.
    e.bins.removeLast();
    // The list was shortened directly, without a method of KvGraphExtents, and the lookup has to
    // notice that too.
    QCOMPARE(e.findBin(tbnTestBin(5, 6, 0)), -1);
    QCOMPARE(e.findBin(tbnTestBin(3, 4, 0)), 1);
    e.clearBins();
    QCOMPARE(e.findBin(tbnTestBin(1, 2, 0)), -1);
    e.addBin(tbnTestBin(3, 4, 2));
    // Position 0, not the 1 this bin had before clearBins(): nothing remembered from the old list
    // may survive.
    QCOMPARE(e.findBin(tbnTestBin(3, 4, 0)), 0);
    e.reset();
    QCOMPARE(e.findBin(tbnTestBin(3, 4, 0)), -1);
    // Zero and minus zero are the same bound.
    e.addBin(tbnTestBin(0.0, 1, 1));
    // The two zeros compare equal but differ in their bits, so a lookup that hashed the raw bits
    // would miss this bin.
    QCOMPARE(e.findBin(tbnTestBin(-0.0, 1, 0)), 0);
}

void TestGraphExtents::fitToBinsWithoutBinsChangesNothing()
{
    KvGraphExtents e;
    e.fitToBins();
    // Staying not valid matters, because include() passes over an object that is not valid.
    QVERIFY(!e.valid);
    QCOMPARE(e.xMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.yMax, KvGraphExtents::UnsetMax);
}

void TestGraphExtents::sortsAreStable()
{
    // Both sorts look at the lower bound alone. The bin 1 to 2 was added before 1 to 1 and stays
    // ahead of it, although its upper bound is larger.
    KvGraphExtents e;
    e.addBin(tbnTestBin(3, 3, 1));
    e.addBin(tbnTestBin(1, 2, 1));
    e.addBin(tbnTestBin(3, 4, 1));
    e.addBin(tbnTestBin(1, 1, 1));
    e.sortBinsAscending();
    QCOMPARE(e.bins[0].upper, 2.0);
    QCOMPARE(e.bins[1].upper, 1.0);
    QCOMPARE(e.bins[2].upper, 3.0);
    QCOMPARE(e.bins[3].upper, 4.0);
    // Descending is a sort of its own and not a reversal: the upper bounds become 3, 4, 2, 1,
    // where reversing the list would give 4, 3, 1, 2.
    e.sortBinsDescending();
    QCOMPARE(e.bins[0].upper, 3.0);
    QCOMPARE(e.bins[1].upper, 4.0);
    QCOMPARE(e.bins[2].upper, 2.0);
    QCOMPARE(e.bins[3].upper, 1.0);
    e.bins[0].frequency = 5;
    // Zeroes the frequencies but keeps the bins, whereas clearBins() empties the list.
    e.resetBinCounts();
    QCOMPARE(e.bins[0].frequency, 0.0);
    e.clearBins();
    QVERIFY(e.bins.isEmpty());
}

void TestGraphExtents::clearUnsetBounds()
{
    KvGraphExtents e;
    // Only bounds still at their unset mark become 0; the 4 given here stays.
    e.xMax = 4;
    e.clearUnsetBounds();
    QCOMPARE(e.xMin, 0.0);
    QCOMPARE(e.xMax, 4.0);
    QCOMPARE(e.yMin, 0.0);
    QCOMPARE(e.yMax, 0.0);
}

void TestGraphExtents::componentBinOperations()
{
    TbnGraphComponent c;
    const TabulonValue v = tbnTestBin(10, 20, 0);
    QCOMPARE(c.binLow(v), 10.0);
    QCOMPARE(c.binMid(v), 15.0);
    QCOMPARE(c.binHigh(v), 20.0);
    QCOMPARE(c.valueMid(v), 15.0);
    c.componentBins.append(new TabulonValue(v)); // freed by the component
}

void TestGraphExtents::componentStacking()
{
    KvGraphExtents e;
    e.addBin(tbnTestBin(1, 1, 2));
    e.addBin(tbnTestBin(2, 2, 3));
    TbnGraphComponent c;
    // No bin starts at 5, so the component has no current bin. Its count then reads as 0, and
    // adding 4 changes neither bin.
    c.findBin(tbnTestBin(5, 5, 0), &e);
    QCOMPARE(c.currentBin, -1);
    QCOMPARE(c.currentBinCount(&e), 0.0);
    c.addToCurrentBin(4, &e);
    QCOMPARE(e.bins[0].frequency, 2.0);
    QCOMPARE(e.bins[1].frequency, 3.0);

    // Two series stacking on category 2: the second starts where the first ends.
    e.resetBinCounts();
    // Each component keeps its own current bin, but the counts live in the shared extents. The
    // second one therefore reads 3 as its start and raises the bin to 3 + 1.5 = 4.5.
    TbnGraphComponent first, second;
    first.findBin(tbnTestBin(2, 2, 0), &e);
    QCOMPARE(first.currentBin, 1);
    QCOMPARE(first.currentBinCount(&e), 0.0);
    first.addToCurrentBin(3, &e);
    second.findBin(tbnTestBin(2, 2, 0), &e);
    QCOMPARE(second.currentBinCount(&e), 3.0);
    second.addToCurrentBin(1.5, &e);
    QCOMPARE(e.bins[1].frequency, 4.5);
}

QTEST_MAIN(TestGraphExtents)
#include "tst_graphextents.moc"
