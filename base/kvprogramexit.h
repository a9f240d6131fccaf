#ifndef KVPROGRAMEXIT_H
#define KVPROGRAMEXIT_H

#include <functional>

// Ends the program at once: the command-line verb that only installs a template and the
// return commands of the embedding modes stop the process without running the event
// loop. Standard streams are flushed, then the process exits with the code. Tests install
// a hook instead, which receives the code; now() then returns to its caller, so every
// caller returns straight after calling it.
//
// Work that must not be skipped by the quick exit (withdrawing what the process published
// for other programs) is registered with addCleanup; it runs, in the order registered,
// just before a real exit, never when a hook intercepts it.
class KvProgramExit
{
public:
    using Hook = std::function<void(int code)>;
    using Cleanup = std::function<void()>;

    static void now(int code);
    static void setHook(Hook hook);
    static void reset();
    static void addCleanup(Cleanup cleanup);
};

#endif
