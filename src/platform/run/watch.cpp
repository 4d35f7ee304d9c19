// watch.cpp: the inotify watch behind --watch.
#include "run/watch.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/signals.h"
#include "machine/front_end.h"

namespace {

// One folder watched for one name in it. Editors that save by rename or by delete-and-create
// replace the file, so names are watched, not inodes. Two entries may share a folder's
// watch descriptor (a link beside its target).
struct Watched {
    int wd = -1;
    std::string folder, name;
};

constexpr uint32_t SAVES = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
constexpr uint32_t FOLDER_GOES = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

int watch_fd = -1;
std::string script;   // as named on the command line
Watched folder;       // the script's folder, for the script's name
Watched target;       // a symbolic link's final target, in its folder
Watched parent;       // the folder's parent, for the folder's name
bool rerun_due = false;

std::string reason(int e) {
    if (e == EMFILE) return "the limit of inotify instances is reached (fs.inotify.max_user_instances)";
    if (e == ENOSPC) return "the limit of inotify watches is reached (fs.inotify.max_user_watches)";
    return std::strerror(e);
}

// The folder (absolute, so it can be found again once gone) and the name of path.
void split(const std::string& path, std::string* in, std::string* name) {
    const size_t slash = path.rfind('/');
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
    *in = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if ((*in)[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) *in = std::string(here) + (*in == "." ? "" : "/" + *in);
    }
}

bool add(Watched* w, const std::string& in, const std::string& name, uint32_t events) {
    // IN_MASK_ADD: a folder watched already keeps the events it is watched for.
    w->wd = inotify_add_watch(watch_fd, in.c_str(), events | IN_ONLYDIR | IN_MASK_ADD);
    w->folder = in;
    w->name = name;
    return w->wd >= 0;
}

// Forgets a watch; the descriptor goes only when no other entry holds it.
void drop(Watched* w) {
    const int wd = w->wd;
    w->wd = -1;
    if (wd >= 0 && wd != folder.wd && wd != target.wd && wd != parent.wd) inotify_rm_watch(watch_fd, wd);
}

// A symbolic link is followed to its final target, which is watched in its own folder too: an
// edit through the link, or of the target, is a save. Again after every save: the link may
// point elsewhere now.
void follow_link() {
    drop(&target);
    struct stat st;
    if (lstat(script.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char* real = realpath(script.c_str(), nullptr);
    if (!real) return;
    std::string in, name;
    split(real, &in, &name);
    std::free(real);
    if (in != folder.folder || name != folder.name) add(&target, in, name, SAVES);
}

bool is_link(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void say(const char* what, const char* title) {
    std::fprintf(stderr, "zyp: %s %s\n", what, script.c_str());
    if (front_end.title_note) front_end.title_note(title);
}

// The folder was removed or renamed: said, and watched for in its parent until it comes back.
void folder_gone() {
    if (folder.wd < 0) return;   // said already
    inotify_rm_watch(watch_fd, folder.wd);   // a renamed folder's events are no longer the path's
    folder.wd = -1;
    drop(&target);
    say("lost the watch (its folder was removed or renamed) of", "watch lost");
}

// The folder is back: watched again, and the script run when it is there.
void folder_back() {
    if (folder.wd >= 0 || !add(&folder, folder.folder, folder.name, SAVES | FOLDER_GOES)) return;
    follow_link();
    say("watches again", "watching again");
    if (access(script.c_str(), R_OK) == 0) rerun_due = true;
}

// True when the queued events hold a save of the script; drains them and follows the
// folder going and coming back.
bool watch_drain() {
    alignas(inotify_event) char events[4096];
    bool saved = false;
    ssize_t n;
    while ((n = read(watch_fd, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof *e + e->len);
            if (e->mask & IN_Q_OVERFLOW) saved = true;   // events were lost: the script may have been saved
            const bool named = e->len != 0;
            if (e->wd == folder.wd && (e->mask & (FOLDER_GOES | IN_IGNORED))) {
                folder_gone();
                continue;
            }
            if (e->wd == parent.wd && named && parent.name == e->name) {
                if (e->mask & (IN_DELETE | IN_MOVED_FROM)) folder_gone();
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) folder_back();
                continue;
            }
            for (const Watched* w : {&folder, &target}) {
                if (e->wd != w->wd || !named || w->name != e->name) continue;
                // A new file is saved once written and closed; a new link, at once.
                if (!(e->mask & IN_CREATE) || is_link(w->folder + "/" + w->name)) saved = true;
            }
        }
    if (saved) follow_link();
    return saved;
}

// Called by the front end; a save ends the run once the burst of events it makes is over.
// A signal that comes meanwhile is acted on first, in this run, and the rerun waits for it.
void watch_check() {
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

bool watch_start(const std::string& path, std::string* error) {
    script = path;
    rerun_due = false;
    folder = target = parent = Watched{};
    watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_fd < 0) {
        // EMFILE is also the process's own limit on descriptors: the user's on instances only
        // when another descriptor can still be had.
        const int e = errno;
        bool own_limit = false;
        if (e == EMFILE) {
            const int spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
            own_limit = spare < 0 && errno == EMFILE;
            if (spare >= 0) close(spare);
        }
        *error = own_limit ? std::strerror(e) : reason(e);
        return false;
    }
    std::string in, name;
    split(path, &in, &name);
    if (!add(&folder, in, name, SAVES | FOLDER_GOES)) {
        *error = reason(errno);
        watch_stop();
        return false;
    }
    // The parent tells at once when the folder goes (the folder's own event waits for the
    // last file open in it to close) and when it comes back. The root has none.
    std::string above, folder_name;
    split(in, &above, &folder_name);
    if (in != "/") add(&parent, above, folder_name, IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM);
    follow_link();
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
    folder = target = parent = Watched{};
}
