/* Preloaded into WebKit's page process while the game is played in it: makes
 * sure that a signal landing on the page's main thread cannot break it.
 *
 * WebKit suspends the page's main thread with a signal, hundreds of times a
 * second as a page starts, and its handler leaves errno set to EINTR.  Code
 * on that thread that sets errno to 0, calls strtoull and then reads errno
 * fails whenever the signal lands in between: Skia, compiling the shaders of
 * a GPU canvas, then stops the page's process.  On a busy machine that
 * happens now and then; here the signal lands there every time.
 *
 * Each page process that loads this creates the file SUSPEND_SIGNAL_LOADED
 * names, so that a run can tell it was not played without it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static int in_page_process(void)
{
    return strcmp(program_invocation_short_name, "WebKitWebProcess") == 0;
}

__attribute__((constructor)) static void tell_loaded(void)
{
    const char *proof = getenv("SUSPEND_SIGNAL_LOADED");
    if (proof && in_page_process()) {
        const int fd = open(proof, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
}

unsigned long long strtoull(const char *text, char **end, int base)
{
    static unsigned long long (*real)(const char *, char **, int);
    if (!real)
        real = (unsigned long long (*)(const char *, char **, int))dlsym(RTLD_NEXT, "strtoull");
    const unsigned long long value = real(text, end, base);
    if (in_page_process() && syscall(SYS_gettid) == getpid())
        errno = EINTR;
    return value;
}
