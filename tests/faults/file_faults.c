/* Faults of the file system for tests, made for real: a library the tests that need it are run
 * with (LD_PRELOAD), standing between the game and read(2) and stat(2) of the C library.
 *
 * - rolla_fail_reads(name, after, pass, chunk): reads of a file whose name (the last part of its
 *   path) is `name` hand over at most `chunk` bytes at a time (0: as asked), and from the byte
 *   `after` on of the `pass`-th pass over it (a pass starts with a read at offset 0, counted
 *   from 1 over every opening) fail with EIO. A null name stops it.
 * - rolla_swap_after_look(name, replacement): right after the first stat() of a path whose name
 *   is `name`, `replacement` is renamed into that path, between the game's look and its open.
 * - rolla_swap_after_open(name, replacement): the same right after the first open() of it.
 * - rolla_failed_reads(), rolla_swaps(): how many reads failed and swaps were made.
 *
 * Nothing changes for a process that never calls them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char readName[PATH_MAX];
static long long failAfter;
static int failPass, passes, failures, chunkSize;
static char swapName[PATH_MAX], swapFrom[PATH_MAX];
static int swaps, swapAtOpen;

void rolla_fail_reads(const char *name, long long after, int pass, int chunk)
{
    pthread_mutex_lock(&lock);
    snprintf(readName, sizeof readName, "%s", name ? name : "");
    failAfter = after;
    failPass = pass;
    chunkSize = chunk;
    passes = 0;
    failures = 0;
    pthread_mutex_unlock(&lock);
}

int rolla_failed_reads(void) { return failures; }

static void armSwap(const char *name, const char *replacement, int atOpen)
{
    pthread_mutex_lock(&lock);
    snprintf(swapName, sizeof swapName, "%s", name ? name : "");
    snprintf(swapFrom, sizeof swapFrom, "%s", replacement ? replacement : "");
    swaps = 0;
    swapAtOpen = atOpen;
    pthread_mutex_unlock(&lock);
}

void rolla_swap_after_look(const char *name, const char *replacement) { armSwap(name, replacement, 0); }

void rolla_swap_after_open(const char *name, const char *replacement) { armSwap(name, replacement, 1); }

int rolla_swaps(void) { return swaps; }

static const char *lastPart(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* Whether descriptor `fd` is a file called `name`. */
static int isNamed(int fd, const char *name)
{
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return 0;
    target[length] = '\0';
    return strcmp(lastPart(target), name) == 0;
}

ssize_t read(int fd, void *buffer, size_t count)
{
    static ssize_t (*next)(int, void *, size_t);
    if (!next)
        next = (ssize_t(*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
    if (readName[0] == '\0' || !isNamed(fd, readName))
        return next(fd, buffer, count);
    const int saved = errno;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    errno = saved;
    pthread_mutex_lock(&lock);
    if (at == 0)
        ++passes;
    const int fail = at >= 0 && passes == failPass && at >= failAfter;
    if (fail)
        ++failures;
    size_t asked = count;
    if (chunkSize > 0 && asked > (size_t)chunkSize)
        asked = (size_t)chunkSize;
    /* A read that reaches past the failing byte hands over what comes before it. */
    if (!fail && at >= 0 && passes == failPass && (long long)(at + (off_t)asked) > failAfter)
        asked = (size_t)(failAfter - at);
    pthread_mutex_unlock(&lock);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return next(fd, buffer, asked);
}

static void swapIfDue(const char *path, int atOpen)
{
    pthread_mutex_lock(&lock);
    if (swapName[0] != '\0' && swaps == 0 && swapAtOpen == atOpen && strcmp(lastPart(path), swapName) == 0) {
        const int saved = errno;
        if (rename(swapFrom, path) == 0)
            ++swaps;
        errno = saved;
    }
    pthread_mutex_unlock(&lock);
}

int stat(const char *path, struct stat *buffer)
{
    static int (*next)(const char *, struct stat *);
    if (!next)
        next = (int (*)(const char *, struct stat *))dlsym(RTLD_NEXT, "stat");
    const int result = next(path, buffer);
    swapIfDue(path, 0);
    return result;
}

int stat64(const char *path, struct stat64 *buffer)
{
    static int (*next)(const char *, struct stat64 *);
    if (!next)
        next = (int (*)(const char *, struct stat64 *))dlsym(RTLD_NEXT, "stat64");
    const int result = next(path, buffer);
    swapIfDue(path, 0);
    return result;
}

static int openedWith(int (*next)(const char *, int, ...), const char *path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    const int result = next(path, flags, mode);
    swapIfDue(path, 1);
    return result;
}

int open(const char *path, int flags, ...)
{
    static int (*next)(const char *, int, ...);
    if (!next)
        next = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    va_list arguments;
    va_start(arguments, flags);
    const int result = openedWith(next, path, flags, arguments);
    va_end(arguments);
    return result;
}

int open64(const char *path, int flags, ...)
{
    static int (*next)(const char *, int, ...);
    if (!next)
        next = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open64");
    va_list arguments;
    va_start(arguments, flags);
    const int result = openedWith(next, path, flags, arguments);
    va_end(arguments);
    return result;
}
