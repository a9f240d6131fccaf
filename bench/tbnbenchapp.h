#ifndef TBNBENCHAPP_H
#define TBNBENCHAPP_H

#include <QByteArray>
#include <QtGlobal>

// Benchmarks draw into pictures, not on a screen: unless told otherwise they run on
// the offscreen platform, so they start the same on a desktop, over ssh and in CI.
inline void tbnBenchUseOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

#endif
