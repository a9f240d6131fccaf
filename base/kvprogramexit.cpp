#include "kvprogramexit.h"

#include <cstdio>
#include <cstdlib>

namespace {
KvProgramExit::Hook &exitHook()
{
    static KvProgramExit::Hook hook;
    return hook;
}
} // namespace

void KvProgramExit::now(int code)
{
    if (exitHook()) {
        exitHook()(code);
        return;
    }
    std::fflush(nullptr);
    // No static destructors or atexit handlers: the application object and the windows
    // are still alive on the stack of main.
    std::_Exit(code);
}

void KvProgramExit::setHook(Hook hook) { exitHook() = std::move(hook); }

void KvProgramExit::reset() { exitHook() = nullptr; }
