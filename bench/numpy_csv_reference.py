#!/usr/bin/env python3
"""The yardstick of bench_documentfile: numpy's CSV reader on the same numbers.

Writes the numbers of the benchmark's document (3 pages x 26 columns x 10000 rows) as
one CSV file, 30000 lines of 26 comma-separated numbers (page 1's rows, then page 2's,
then page 3's), and times numpy.loadtxt(file, delimiter=",") reading it whole.

The numbers are made exactly as bench_documentfile.cpp makes them: std::mt19937 seeded
with 2024 drives libstdc++'s std::normal_distribution<double>(50, 12) (the polar
method over generate_canonical), one draw per cell, page by page, column by column, row
by row; each draw is rounded to three decimals and written with three decimals.

numpy is a reference tool only: the program and its tests never need it. On Debian:
    apt-get install python3-numpy      (then run this with /usr/bin/python3)

Run alone (pins itself to the first two processors it may use, unless told --no-pin):
    taskset -c 2,3 /usr/bin/python3 bench/numpy_csv_reference.py [--runs 5] [--genfromtxt]
bench_documentfile starts it itself with --serve and interleaves its own loads with
numpy's reads in one run; see the benchmark's header.
"""

import argparse
import math
import os
import random
import statistics
import sys
import tempfile
import time

SEED = 2024
PAGES, COLUMNS, ROWS = 3, 26, 10000
MEAN, STDDEV = 50.0, 12.0


def mt19937(seed):
    """Python's own generator is MT19937; given std::mt19937's seeding (init_genrand),
    getrandbits(32) yields the same words as the C++ engine."""
    state = [seed & 0xFFFFFFFF]
    for i in range(1, 624):
        prev = state[-1]
        state.append((1812433253 * (prev ^ (prev >> 30)) + i) & 0xFFFFFFFF)
    gen = random.Random()
    gen.setstate((3, tuple(state) + (624,), None))
    return gen


def normal_draws(count):
    """count draws of libstdc++'s normal_distribution<double>(MEAN, STDDEV)."""
    gen = mt19937(SEED)
    bits = gen.getrandbits
    two64 = 2.0 ** 64
    below_one = math.nextafter(1.0, 0.0)

    def canonical():
        # generate_canonical<double, 53> over a 32-bit engine: two words, low first.
        low = float(bits(32))
        value = (low + float(bits(32)) * 4294967296.0) / two64
        return below_one if value >= 1.0 else value

    out = []
    saved = None
    while len(out) < count:
        if saved is not None:
            z, saved = saved, None
        else:
            while True:
                x = 2.0 * canonical() - 1.0
                y = 2.0 * canonical() - 1.0
                r2 = x * x + y * y
                if not (r2 > 1.0 or r2 == 0.0):
                    break
            mult = math.sqrt(-2.0 * math.log(r2) / r2)
            saved = x * mult
            z = y * mult
        out.append(z * STDDEV + MEAN)
    return out


def round_half_away(x):
    # std::round: halves go away from zero (Python's round() would go to even).
    return math.copysign(math.floor(abs(x) + 0.5), x)


def write_csv(path):
    draws = normal_draws(PAGES * COLUMNS * ROWS)
    texts = ["%.3f" % (round_half_away(v * 1000) / 1000) for v in draws]
    with open(path, "w", newline="\n") as f:
        for p in range(PAGES):
            page = p * COLUMNS * ROWS
            for row in range(ROWS):
                f.write(",".join(texts[page + c * ROWS + row] for c in range(COLUMNS)))
                f.write("\n")


def pin_to_two():
    cpus = sorted(os.sched_getaffinity(0))
    if len(cpus) > 2:
        os.sched_setaffinity(0, cpus[:2])
    return sorted(os.sched_getaffinity(0))


def timed(read, path):
    start = time.perf_counter()
    table = read(path)
    elapsed = (time.perf_counter() - start) * 1e3
    if table.shape != (PAGES * ROWS, COLUMNS):
        raise SystemExit("unexpected table shape %r" % (table.shape,))
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--csv", help="where to write the CSV (a temporary file by default)")
    parser.add_argument("--genfromtxt", action="store_true",
                        help="also time numpy.genfromtxt (several times slower)")
    parser.add_argument("--no-pin", action="store_true",
                        help="keep the processor affinity this was started with")
    parser.add_argument("--serve", action="store_true",
                        help="write the CSV, print 'ready', then time one read for each "
                             "line read from standard input and print its milliseconds")
    args = parser.parse_args()
    try:
        import numpy
    except ImportError:
        print("numpy is not installed for %s (Debian: apt-get install python3-numpy)"
              % sys.executable, file=sys.stderr)
        return 3
    cpus = sorted(os.sched_getaffinity(0)) if args.no_pin else pin_to_two()

    folder = None
    path = args.csv
    if not path:
        folder = tempfile.TemporaryDirectory()
        path = os.path.join(folder.name, "bench.csv")
    write_csv(path)
    loadtxt = lambda p: numpy.loadtxt(p, delimiter=",")
    timed(loadtxt, path)  # warm-up: the file in the page cache, numpy's code loaded

    if args.serve:
        print("ready numpy %s on processors %s" % (numpy.__version__, ",".join(map(str, cpus))),
              flush=True)
        for _ in sys.stdin:
            print("%.4f" % timed(loadtxt, path), flush=True)
        return 0

    def report(name, read):
        times = [timed(read, path) for _ in range(max(1, args.runs))]
        print("%s: %.1f / %.1f ms (min / median of %d)"
              % (name, min(times), statistics.median(times), len(times)))

    print("%d x %d numbers as CSV, %d KiB; numpy %s on processors %s"
          % (PAGES * ROWS, COLUMNS, os.path.getsize(path) // 1024, numpy.__version__,
             ",".join(map(str, cpus))))
    report('numpy.loadtxt(delimiter=",")', loadtxt)
    if args.genfromtxt:
        report('numpy.genfromtxt(delimiter=",")', lambda p: numpy.genfromtxt(p, delimiter=","))
    return 0


if __name__ == "__main__":
    sys.exit(main())
