#include "kvprogramexit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
KvProgramExit::Hook &exitHook()
{
    static KvProgramExit::Hook hook;
    return hook;
}

std::vector<KvProgramExit::Cleanup> &cleanups()
{
    static std::vector<KvProgramExit::Cleanup> list;
    return list;
}
} // namespace

void KvProgramExit::now(int code)
{
    if (exitHook()) {
        exitHook()(code);
        return;
    }
    for (const Cleanup &cleanup : cleanups())
        if (cleanup)
            cleanup();
    std::fflush(nullptr);
    // No static destructors or atexit handlers: the application object and the windows
    // are still alive on the stack of main.
    std::_Exit(code);
}

void KvProgramExit::setHook(Hook hook) { exitHook() = std::move(hook); }

void KvProgramExit::reset() { exitHook() = nullptr; }

void KvProgramExit::addCleanup(Cleanup cleanup) { cleanups().push_back(std::move(cleanup)); }
