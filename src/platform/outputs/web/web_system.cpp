// web_system.cpp: the system calls the browser's C library lacks. No signal arrives while a
// wait blocks there, so ppoll is poll; a page saves no files, so nothing can be watched; only
// standard input is a terminal.
#include <poll.h>
#include <sys/inotify.h>

#include <cerrno>
#include <csignal>
#include <ctime>

extern "C" int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout, const sigset_t*) {
    const int ms = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1;
    return poll(fds, n, ms);
}

extern "C" int inotify_init1(int) {
    errno = ENOSYS;
    return -1;
}

extern "C" int inotify_add_watch(int, const char*, uint32_t) {
    errno = ENOSYS;
    return -1;
}

extern "C" int inotify_rm_watch(int, int) {
    errno = ENOSYS;
    return -1;
}

// Standard input is the page's keyboard, a terminal; standard output and error are the page's
// list of messages, which shows no terminal's progress line or escapes.
extern "C" int isatty(int fd) {
    if (fd == 0) return 1;
    errno = fd == 1 || fd == 2 ? ENOTTY : EBADF;
    return 0;
}
