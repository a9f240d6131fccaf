#include "tbnprocessors.h"

#include <QThread>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

std::atomic<int> forcedProcessors { 0 };

} // namespace

int tbnUsableProcessors()
{
    const int forced = forcedProcessors.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    int n = QThread::idealThreadCount();
#ifdef Q_OS_LINUX
    // A process pinned to some of the processors gains nothing from more threads than
    // it may run at once. (On a machine of more processors than a cpu_set_t holds the
    // call fails, and the machine's count stands.)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0)
            n = n > 0 ? std::min(n, allowed) : allowed;
    }
#endif
    return std::max(1, n);
}

void tbnSetUsableProcessors(int count)
{
    forcedProcessors.store(std::max(0, count), std::memory_order_relaxed);
}
