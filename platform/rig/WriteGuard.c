/* The C library's file-changing calls, defined again so that the program's
 * own calls (and those of the shared libraries it loads) pass through a check
 * before they reach the real ones, found with dlsym(RTLD_NEXT). The check
 * costs one atomic load while no folder is guarded. */
#define _GNU_SOURCE
#include "WriteGuard.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The checked entry points that fortified builds call instead of open and openat. They are
   declared here so they can be defined below, and so that REAL's __typeof__(&name) has a prototype
   to copy. */
int __open_2(const char *path, int flags);
int __open64_2(const char *path, int flags);
int __openat_2(int dirfd, const char *path, int flags);
int __openat64_2(int dirfd, const char *path, int flags);

/* Protects guard_folders and guard_count. The setter holds it while rebuilding the list, and
   inside_guarded holds it while scanning, so a scan never sees a half-freed list. */
static pthread_mutex_t guard_lock = PTHREAD_MUTEX_INITIALIZER;
static char **guard_folders;
static size_t guard_count;
/* Set only after the list is rebuilt. It lets guarded() return at once, without taking the lock,
   while no folder is guarded. */
static atomic_int guard_active;
/* A per-thread pause depth, so one thread's pause lets only that thread's calls through. */
static _Thread_local int guard_paused;

/* Frees the previous list, then copies each folder. A failed strdup is skipped, so guard_count
   counts only the copies made. A failed calloc, or a count of 0, leaves no folders and the guard
   inactive. */
void lmx_write_guard_set(const char *const *folders, size_t count)
{
    pthread_mutex_lock(&guard_lock);
    for (size_t i = 0; i < guard_count; ++i)
        free(guard_folders[i]);
    free(guard_folders);
    guard_folders = NULL;
    guard_count = 0;
    if (count > 0 && (guard_folders = calloc(count, sizeof *guard_folders)) != NULL) {
        for (size_t i = 0; i < count; ++i)
            if ((guard_folders[guard_count] = strdup(folders[i])) != NULL) ++guard_count;
    }
    /* Stored under the lock once the list is complete. A reader that still sees the old flag finds
       zero folders when it takes the lock, and reports nothing guarded. */
    atomic_store(&guard_active, guard_count > 0);
    pthread_mutex_unlock(&guard_lock);
}

void lmx_write_guard_pause(void)
{
    /* Nestable: two pauses need two resumes before this thread is checked again. */
    ++guard_paused;
}

void lmx_write_guard_resume(void)
{
    /* A resume without a matching pause is ignored, so the depth never drops below zero. */
    if (guard_paused > 0) --guard_paused;
}

/* Matches only on a whole folder boundary. With "/data/vol" guarded, "/data/vol" and "/data/vol/x"
   hit, but "/data/volume" does not. */
static int inside_guarded(const char *canonical)
{
    int hit = 0;
    pthread_mutex_lock(&guard_lock);
    for (size_t i = 0; i < guard_count && !hit; ++i) {
        size_t length = strlen(guard_folders[i]);
        hit = strncmp(canonical, guard_folders[i], length) == 0 &&
              (canonical[length] == '\0' || canonical[length] == '/');
    }
    pthread_mutex_unlock(&guard_lock);
    return hit;
}

/* 1 when the entry `path` (relative to dirfd) is a guarded folder or lies
 * in one: its parent folder, or the entry itself where it exists, resolves
 * into a guarded folder. */
static int guarded(int dirfd, const char *path)
{
    /* A thread that has paused, a null path or an empty path is not checked at all; the real call
       decides what to do with it. */
    if (!atomic_load(&guard_active) || guard_paused || path == NULL || path[0] == '\0') return 0;
    /* Twice PATH_MAX leaves room for a base folder plus a relative path. A join that does not fit
       is treated as not guarded. */
    char full[PATH_MAX * 2];
    if (path[0] == '/') {
        if (strlen(path) >= sizeof full) return 0;
        strcpy(full, path);
    } else {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (getcwd(base, sizeof base) == NULL) return 0;
        } else {
            /* The folder behind dirfd is read from its /proc/self/fd link. readlink does not add a
               NUL, so one byte is kept free and the text is ended at n. */
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            ssize_t n = readlink(link, base, sizeof base - 1);
            if (n < 0) return 0;
            base[n] = '\0';
        }
        if (snprintf(full, sizeof full, "%s/%s", base, path) >= (int)sizeof full) return 0;
    }
    /* Trailing slashes are dropped so the last component is the entry's name. For example,
       "/g/new/" becomes "/g/new", whose parent is "/g". The length > 1 test keeps "/" itself
       intact. */
    size_t length = strlen(full);
    while (length > 1 && full[length - 1] == '/')
        full[--length] = '\0';

    char canonical[PATH_MAX];
    /* The entry itself is tried first: if it exists, realpath follows any symbolic link, so a link
       that leads into a guarded folder counts. An entry about to be created fails realpath, and
       its parent is tried next. */
    if (realpath(full, canonical) != NULL && inside_guarded(canonical)) return 1;
    char *slash = strrchr(full, '/');
    if (slash == NULL) return 0;
    /* The parent of "/x" is "/", so the slash is kept rather than cut to an empty string. With cwd
       "/w" and path "a/b" where b is new, full is "/w/a/b", and the check moves to "/w/a". */
    if (slash == full)
        slash[1] = '\0';
    else
        *slash = '\0';
    return realpath(full, canonical) != NULL && inside_guarded(canonical);
}

/* Counts as writing: any access mode other than read-only, or create, truncate or append.
   O_TMPFILE is compared in full because it shares a bit with O_DIRECTORY, so a plain directory
   open is not taken for it. */
static int opens_for_writing(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND)) != 0 ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

/* Any 'w', 'a' or '+' in an fopen mode means writing, so "r" and "rb" pass. A null mode counts as
   not writing. */
static int mode_writes(const char *mode)
{
    return mode != NULL && strpbrk(mode, "wa+") != NULL;
}

/* Each wrapper keeps its own slot for the next definition after this object, normally the C
   library's. Threads that race may each call dlsym and store the same pointer. A NULL result
   leaves the slot empty, so the lookup is retried on the next call. */
static void *next_symbol(const char *name, void **slot)
{
    void *symbol = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (symbol == NULL) {
        symbol = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, symbol, __ATOMIC_RELEASE);
    }
    return symbol;
}

/* Declares the slot of the real function and a local `real` pointing at it;
 * a missing one fails the call. */
#define REAL(name, failure)                                                                        \
    static void *slot_##name;                                                                      \
    __typeof__(&name) real = (__typeof__(&name))next_symbol(#name, &slot_##name);                  \
    if (real == NULL) {                                                                            \
        errno = ENOSYS;                                                                            \
        return failure;                                                                            \
    }

/* Refused calls fail with EROFS, as on a read-only file system, and return the function's own
   failure value (-1 or NULL). */
#define REFUSE(condition, failure)                                                                 \
    if (condition) {                                                                               \
        errno = EROFS;                                                                             \
        return failure;                                                                            \
    }

/* The third argument is read only when O_CREAT or O_TMPFILE is set, since only then does a caller
   pass one. In every other case 0 is forwarded, which the real open does not use. */
static int open_mode(int flags, va_list arguments)
{
    int needs_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return needs_mode ? va_arg(arguments, int) : 0;
}

/* The variadic mode is read first and the list closed. Then the real function is found, or the
   call fails with ENOSYS. Only a write-open of a guarded path, taken relative to the working
   folder, is refused. */
#define DEFINE_OPEN(name)                                                                          \
    int name(const char *path, int flags, ...)                                                     \
    {                                                                                              \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        int mode = open_mode(flags, arguments);                                                    \
        va_end(arguments);                                                                         \
        REAL(name, -1)                                                                             \
        REFUSE(opens_for_writing(flags) && guarded(AT_FDCWD, path), -1)                            \
        return real(path, flags, mode);                                                            \
    }

/* The same as DEFINE_OPEN, except that a relative path is resolved against dirfd rather than the
   working folder. */
#define DEFINE_OPENAT(name)                                                                        \
    int name(int dirfd, const char *path, int flags, ...)                                          \
    {                                                                                              \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        int mode = open_mode(flags, arguments);                                                    \
        va_end(arguments);                                                                         \
        REAL(name, -1)                                                                             \
        REFUSE(opens_for_writing(flags) && guarded(dirfd, path), -1)                               \
        return real(dirfd, path, flags, mode);                                                     \
    }

/* The 64-bit names are wrapped as well, because large-file builds call them instead of the plain
   ones. */
DEFINE_OPEN(open)
DEFINE_OPEN(open64)
DEFINE_OPENAT(openat)
DEFINE_OPENAT(openat64)

#define DEFINE_OPEN_CHECKED(name)                                                                  \
    int name(const char *path, int flags)                                                          \
    {                                                                                              \
        REAL(name, -1)                                                                             \
        REFUSE(opens_for_writing(flags) && guarded(AT_FDCWD, path), -1)                            \
        return real(path, flags);                                                                  \
    }

#define DEFINE_OPENAT_CHECKED(name)                                                                \
    int name(int dirfd, const char *path, int flags)                                               \
    {                                                                                              \
        REAL(name, -1)                                                                             \
        REFUSE(opens_for_writing(flags) && guarded(dirfd, path), -1)                               \
        return real(dirfd, path, flags);                                                           \
    }

DEFINE_OPEN_CHECKED(__open_2)
DEFINE_OPEN_CHECKED(__open64_2)
DEFINE_OPENAT_CHECKED(__openat_2)
DEFINE_OPENAT_CHECKED(__openat64_2)

#define DEFINE_PATH_MODE(name, type)                                                               \
    int name(const char *path, type mode)                                                          \
    {                                                                                              \
        REAL(name, -1)                                                                             \
        REFUSE(guarded(AT_FDCWD, path), -1)                                                        \
        return real(path, mode);                                                                   \
    }

DEFINE_PATH_MODE(creat, mode_t)
DEFINE_PATH_MODE(creat64, mode_t)
DEFINE_PATH_MODE(mkdir, mode_t)
DEFINE_PATH_MODE(mkfifo, mode_t)
DEFINE_PATH_MODE(truncate, off_t)
DEFINE_PATH_MODE(truncate64, off64_t)

#define DEFINE_FOPEN(name)                                                                         \
    FILE *name(const char *path, const char *mode)                                                 \
    {                                                                                              \
        REAL(name, NULL)                                                                           \
        REFUSE(mode_writes(mode) && guarded(AT_FDCWD, path), NULL)                                 \
        return real(path, mode);                                                                   \
    }

DEFINE_FOPEN(fopen)
DEFINE_FOPEN(fopen64)

#define DEFINE_FREOPEN(name)                                                                       \
    FILE *name(const char *path, const char *mode, FILE *stream)                                   \
    {                                                                                              \
        REAL(name, NULL)                                                                           \
        REFUSE(mode_writes(mode) && guarded(AT_FDCWD, path), NULL)                                 \
        return real(path, mode, stream);                                                           \
    }

DEFINE_FREOPEN(freopen)
DEFINE_FREOPEN(freopen64)

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    /* Only creation is checked here; removing calls are not wrapped, so a guarded folder can still
       be emptied. */
    REAL(mkdirat, -1)
    REFUSE(guarded(dirfd, path), -1)
    return real(dirfd, path, mode);
}

int mkfifoat(int dirfd, const char *path, mode_t mode)
{
    REAL(mkfifoat, -1)
    REFUSE(guarded(dirfd, path), -1)
    return real(dirfd, path, mode);
}

int mknod(const char *path, mode_t mode, dev_t device)
{
    /* Nodes of every kind are refused in a guarded folder, whatever the mode and device. */
    REAL(mknod, -1)
    REFUSE(guarded(AT_FDCWD, path), -1)
    return real(path, mode, device);
}

int mknodat(int dirfd, const char *path, mode_t mode, dev_t device)
{
    REAL(mknodat, -1)
    REFUSE(guarded(dirfd, path), -1)
    return real(dirfd, path, mode, device);
}

int symlink(const char *target, const char *path)
{
    /* Only the new link's own path is checked. Its target is stored as text and may name anything. */
    REAL(symlink, -1)
    REFUSE(guarded(AT_FDCWD, path), -1)
    return real(target, path);
}

int symlinkat(const char *target, int dirfd, const char *path)
{
    REAL(symlinkat, -1)
    REFUSE(guarded(dirfd, path), -1)
    return real(target, dirfd, path);
}

int link(const char *from, const char *to)
{
    /* Only the destination is checked: linking a guarded file out to another place adds nothing
       inside the guarded folder. */
    REAL(link, -1)
    REFUSE(guarded(AT_FDCWD, to), -1)
    return real(from, to);
}

int linkat(int fromdir, const char *from, int todir, const char *to, int flags)
{
    REAL(linkat, -1)
    REFUSE(guarded(todir, to), -1)
    return real(fromdir, from, todir, to, flags);
}

int rename(const char *from, const char *to)
{
    /* Only the destination is checked, so moving an entry out of a guarded folder, which removes
       it from there, stays possible. */
    REAL(rename, -1)
    REFUSE(guarded(AT_FDCWD, to), -1)
    return real(from, to);
}

int renameat(int fromdir, const char *from, int todir, const char *to)
{
    /* Same as rename, with the destination resolved against todir. */
    REAL(renameat, -1)
    REFUSE(guarded(todir, to), -1)
    return real(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char *from, int todir, const char *to, unsigned int flags)
{
    /* The flags are forwarded unchanged, and the check on todir and to is the same as for
       renameat. */
    REAL(renameat2, -1)
    REFUSE(guarded(todir, to), -1)
    return real(fromdir, from, todir, to, flags);
}
