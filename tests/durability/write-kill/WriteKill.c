// Preloaded into the game by the kill test: counts the calls that change files of one folder (writes,
// truncations, renames, removals) and kills the process just before call VZ_KILL_AT_WRITE. With
// VZ_WRITE_COUNT_FILE it writes the number of such calls there when the process ends normally.
// The log is not counted: it tells what happened and is never read back as game data.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static const char* folder;
// Count raises calls before it compares, so the first call is number 1 and -1 matches none:
// without VZ_KILL_AT_WRITE the process only counts.
static long killAt = -1;
static long calls;
static int ready;

// Runs on the first path check instead of at load. Count is reached only after Watched has
// returned true, so killAt is set before the first comparison.
static void Setup(void) {
    if (ready) {
        return;
    }
    ready = 1;
    folder = getenv("VZ_KILL_DIR");
    const char* at = getenv("VZ_KILL_AT_WRITE");
    if (at) {
        killAt = atol(at);
    }
}

static int Watched(const char* path) {
    Setup();
    // Without VZ_KILL_DIR no path matches, so nothing is counted and nothing is killed.
    if (!folder || !path || strncmp(path, folder, strlen(folder)) != 0) {
        return 0;
    }
    return strstr(path, "virizavo.log") == NULL;
}

// A descriptor carries no path, so it is read from the link Linux keeps under /proc/self/fd.
// readlink adds no terminator, hence the byte kept free in target. A pipe or socket gives a name
// such as pipe:[123], which is no path in the folder.
static int WatchedFd(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return 0;
    }
    target[n] = '\0';
    return Watched(target);
}

static void Count(void) {
    ++calls;
    // The wrappers call this before the real function: with VZ_KILL_AT_WRITE=3 two calls take
    // effect and the third does not. SIGKILL cannot be caught, so no exit handler or buffer flush
    // tidies up, and Report does not run.
    if (calls == killAt) {
        raise(SIGKILL);
    }
}

__attribute__((destructor)) static void Report(void) {
    const char* file = getenv("VZ_WRITE_COUNT_FILE");
    FILE* out = file ? fopen(file, "w") : NULL;
    if (out) {
        fprintf(out, "%ld\n", calls);
        fclose(out);
    }
}

// RTLD_NEXT finds the definition after this library's own; calling the plain name would recurse.
// It expands to a declaration and an if, so it must stand at the start of a function body.
#define REAL(name, ret, ...)                                                                               \
    static ret (*real)(__VA_ARGS__);                                                                       \
    if (!real)                                                                                             \
    real = (ret(*)(__VA_ARGS__))dlsym(RTLD_NEXT, name)

ssize_t write(int fd, const void* buffer, size_t size) {
    REAL("write", ssize_t, int, const void*, size_t);
    if (fd > 2 && WatchedFd(fd)) {
        Count();
    }
    return real(fd, buffer, size);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    REAL("pwrite64", ssize_t, int, const void*, size_t, off64_t);
    if (WatchedFd(fd)) {
        Count();
    }
    return real(fd, buffer, size, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    REAL("pwrite", ssize_t, int, const void*, size_t, off_t);
    if (WatchedFd(fd)) {
        Count();
    }
    return real(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    REAL("writev", ssize_t, int, const struct iovec*, int);
    if (fd > 2 && WatchedFd(fd)) {
        Count();
    }
    return real(fd, iov, count);
}

int ftruncate64(int fd, off64_t length) {
    REAL("ftruncate64", int, int, off64_t);
    if (WatchedFd(fd)) {
        Count();
    }
    return real(fd, length);
}

int ftruncate(int fd, off_t length) {
    REAL("ftruncate", int, int, off_t);
    if (WatchedFd(fd)) {
        Count();
    }
    return real(fd, length);
}

int rename(const char* from, const char* to) {
    REAL("rename", int, const char*, const char*);
    // The target name decides, so a file written elsewhere and renamed into the folder counts
    // here.
    if (Watched(to)) {
        Count();
    }
    return real(from, to);
}

int unlink(const char* path) {
    REAL("unlink", int, const char*);
    if (Watched(path)) {
        Count();
    }
    return real(path);
}
