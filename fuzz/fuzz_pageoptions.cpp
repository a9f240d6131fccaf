// Byte strings of any content read as a page's options block, as one data-series
// record and as an old raw options block: the readers stop at the end of the data,
// keep their counts bounded and leave every clamped field in range. On every n-th input
// (see TbnFuzz::slowChecksNow) one of the option records read (the block read whole with
// its head, as it comes, and the old raw block, in turn; all three on the first input)
// is drawn on a page with data, as a user opening the file would see it: run with a
// time limit per input (-timeout=10), so that a pen that makes drawing hang is a
// finding. Every record read is drawn on every input by fuzz_optionsdraw.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QApplication>

#include "tbnfuzzsupport.h"
#include "tbnpageoptionsinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Pages are widgets.
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_pageoptions";
        static char *argv[] = { name, nullptr };
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    // Which record a slow input draws (-1: all); drawing is most of the time of a slow
    // input, three times over when each was drawn.
    static int slowInputs = 0;
    const int draw = TbnFuzz::slowChecksNow() ? (slowInputs++ == 0 ? -1 : slowInputs % 3) : -2;
    TbnFuzz::readPageOptions(bytes, draw);
    return 0;
}
