// watch.cpp: the inotify watch behind --watch.
#include "run/watch.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "dos/signals.h"
#include "machine/front_end.h"

namespace {

// The watch on the script's folder: editors that save by rename or by delete-and-create
// replace the file, so its name is watched, not its inode.
int watch_fd = -1;
std::string watch_name;

// True when the queued events hold a save of the script; drains them.
bool watch_drain() {
    alignas(inotify_event) char events[4096];
    bool saved = false;
    ssize_t n;
    while ((n = read(watch_fd, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len && watch_name == e->name) saved = true;
            at += static_cast<ssize_t>(sizeof *e + e->len);
        }
    return saved;
}

// Called by the front end; a save ends the run once the burst of events it makes is over.
// A signal that comes meanwhile is acted on first, in this run, and the rerun waits for it.
void watch_check() {
    static bool rerun_due = false;
    if (watch_drain()) {
        rerun_due = true;
        pollfd p{watch_fd, POLLIN, 0};
        for (int quiet_polls = 0; quiet_polls < 20 && !dos_signal_pending() && poll(&p, 1, 50) > 0; quiet_polls++)
            watch_drain();
    }
    if (!rerun_due || dos_signal_pending()) return;
    rerun_due = false;
    throw WatchRerun{};
}

}  // namespace

bool watch_start(const std::string& script) {
    const size_t slash = script.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : script.substr(0, slash);
    watch_name = slash == std::string::npos ? script : script.substr(slash + 1);
    watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_fd < 0) return false;
    if (inotify_add_watch(watch_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        const int e = errno;
        close(watch_fd), watch_fd = -1;
        errno = e;
        return false;
    }
    front_end.watch_fd = watch_fd;
    front_end.watch = watch_check;
    return true;
}

void watch_note_run() {
    char when[32] = "";
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) strftime(when, sizeof when, "run at %H:%M:%S", &local);
    if (front_end.title_note) front_end.title_note(when);
}

void watch_stop() {
    front_end.watch = nullptr;
    front_end.watch_fd = -1;
    if (watch_fd >= 0) close(watch_fd);
    watch_fd = -1;
}
