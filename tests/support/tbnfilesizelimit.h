#ifndef TBNFILESIZELIMIT_H
#define TBNFILESIZELIMIT_H

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace TbnTest {

// For the life of the object this process may write files of at most limit bytes, as
// on a disk with that much room left: the system takes the part of a write that fits
// and refuses the next one (the signal it sends then is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 limit)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        set = sigaction(SIGXFSZ, &ignore, &oldAction) == 0 && getrlimit(RLIMIT_FSIZE, &oldLimit) == 0;
        rlimit limited = oldLimit;
        limited.rlim_cur = rlim_t(limit);
        set = set && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        sigaction(SIGXFSZ, &oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return set; }

private:
    struct sigaction oldAction = {};
    rlimit oldLimit = {};
    bool set = false;
};

} // namespace TbnTest

#endif
