/*
 * Counts this process's fsync and fdatasync calls in one atomic counter before passing each call
 * to the next definition dlsym finds. BenchSyncs reads the count, and a library destructor writes
 * it to a file at exit.
 */
#include "SyncCount.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

std::atomic<long> syncs{0};

using SyncFunction = int (*)(int);

SyncFunction Next(const char *name)
{
    return reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void WriteCount()
{
    const char *path = std::getenv("LMX_BENCH_SYNC_OUT");
    if (!path) return;
    if (FILE *out = std::fopen(path, "w")) {
        std::fprintf(out, "%ld\n", syncs.load());
        std::fclose(out);
    }
}

} // namespace

extern "C" int fsync(int fd)
{
    // The next fsync is resolved once, on the first call.
    static const SyncFunction next = Next("fsync");
    ++syncs;
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncFunction next = Next("fdatasync");
    ++syncs;
    return next(fd);
}

extern "C" long BenchSyncs()
{
    return syncs.load();
}
