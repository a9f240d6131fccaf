// Preloaded into a child process by the tests: makes thread creation fail once
// FAIL_THREADS_AFTER threads were made, as a process or container limit on threads
// does, so that the system itself refuses the program its threads.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<int> made { 0 };

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument) noexcept
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const char *after = std::getenv("FAIL_THREADS_AFTER");
    if (after && made.fetch_add(1) >= std::atoi(after))
        return EAGAIN;
    return next ? next(thread, attributes, start, argument) : EAGAIN;
}
