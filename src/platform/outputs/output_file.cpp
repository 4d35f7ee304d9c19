// output_file.cpp: outputs written whole or not at all. A regular target gets a temporary file
// in its own folder (so the rename stays on one file system), unnamed where the file system
// allows, so that nothing is left behind by a run that dies; it is linked and renamed over the
// target only once complete. There is no fsync: these files are made again by running the
// script again, and compilers and image tools write theirs the same way. Targets that cannot
// be renamed over (FIFOs, devices, the process's own descriptors) are opened once, at the end,
// and written from a spool file, or written as the run goes (live).
#include "outputs/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dos/signals.h"

namespace {

enum Kind { KIND_NONE, KIND_FILE, KIND_SPECIAL, KIND_DESCRIPTOR, KIND_LIVE };

bool fail(std::string* error, const char* what = nullptr) {
    if (error) *error = what ? what : output_error_text(errno);
    return false;
}

bool copy_path(char (&to)[PATH_MAX], const std::string& from) {
    if (from.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// N for the names of a descriptor of this process: /dev/fd/N, /proc/self/fd/N and the like
// (where /dev/stdout leads); -1 otherwise.
int descriptor_named(const std::string& path) {
    std::string rest;
    const std::string own = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own})
        if (path.compare(0, prefix.size(), prefix) == 0) rest = path.substr(prefix.size());
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(rest.c_str());
}

// Follows symbolic links to the file a write would reach, so that a link stays a link and the
// file it names is the one replaced. Returns its kind, or KIND_NONE with errno set.
Kind resolve(const char* path, std::string* target, int* descriptor) {
    std::string at = std::strcmp(path, "-") == 0 ? "/dev/fd/1" : path;
    for (int hops = 0; hops < 40; hops++) {
        if ((*descriptor = descriptor_named(at)) >= 0) return KIND_DESCRIPTOR;
        struct stat st;
        if (lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return KIND_NONE;
            *target = at;   // a new file; a missing folder shows when the file is created
            return KIND_FILE;
        }
        if (S_ISLNK(st.st_mode)) {
            char link[PATH_MAX];
            ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
            if (n < 0) return KIND_NONE;
            link[n] = '\0';
            at = link[0] == '/' ? std::string(link) : folder_of(at) + "/" + link;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return KIND_NONE;
        }
        *target = at;
        return S_ISREG(st.st_mode) ? KIND_FILE : KIND_SPECIAL;
    }
    errno = ELOOP;
    return KIND_NONE;
}

unsigned serial = 0;

// A fresh name beside the target for the moment before the rename: short, whatever the
// target's length, so that a name near the file system's limit can be replaced too.
std::string temp_name(const std::string& target) {
    auto slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return folder + ".zyp-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
}

// Whether target's own name fits its folder's file system; errno says why not (a folder
// that is missing included).
bool name_fits(const std::string& target) {
    auto slash = target.rfind('/');
    const size_t length = slash == std::string::npos ? target.size() : target.size() - slash - 1;
    const long most = pathconf(folder_of(target).c_str(), _PC_NAME_MAX);
    if (most < 0 && errno != 0) return false;
    if (most > 0 && length > static_cast<size_t>(most)) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

bool given_up = false;   // a stream write was given up after a signal

// An unnamed file in folder where the file system has them (and /proc can name it for the
// link), else a named one, created as any new file is (0666 less the umask).
int create_temp(const std::string& folder, const std::string& target, bool* named, std::string* name) {
    *named = false;
    if (access("/proc/self/fd", X_OK) == 0) {
        int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    }
    for (int tries = 0; tries < 100; tries++) {
        *name = temp_name(target);
        int fd = open(name->c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) *named = true;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A spool for a target written at the end, in TMPDIR (or /tmp): unnamed, or named and
// unlinked at once; -1 with the message naming the folder.
int create_spool(std::string* error) {
    const char* tmp = std::getenv("TMPDIR");
    const bool from_env = tmp && *tmp;
    std::string folder = from_env ? tmp : "/tmp";
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/zyp-spool-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        unlink(name.c_str());
        return fd;
    }
    if (error)
        *error = "cannot make the file that holds it until the end in " + folder + (from_env ? " (TMPDIR)" : "") +
                 ": " + std::strerror(errno);
    return -1;
}

// The live stream's writes, through stdio.
ssize_t cookie_write(void* cookie, const char* data, size_t size) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    return output_write_stream(fd, data, size) ? static_cast<ssize_t>(size) : -1;
}
int cookie_close(void* cookie) { return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }

void close_output(OutputFile* out) {
    if (out->stream)
        std::fclose(out->stream);
    else if (out->fd >= 0)
        close(out->fd);
    out->stream = nullptr;
    out->fd = -1;
}

// The spool, from its start, into the target opened now.
bool copy_spool(OutputFile* out, std::string* error) {
    if (lseek(out->fd, 0, SEEK_SET) != 0) return fail(error);
    int to = out->target_fd;
    if (out->kind == KIND_SPECIAL && (to = open(out->target, O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) return fail(error);
    static char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = read(out->fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 || !output_write_stream(to, buffer, static_cast<size_t>(n))) {
            ok = fail(error);
            break;
        }
    }
    if (out->kind == KIND_SPECIAL && close(to) != 0 && ok) ok = fail(error);
    return ok;
}

bool link_and_rename(OutputFile* out, std::string* error) {
    if (!out->named_temp) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", out->fd);
        // A new target is linked in place; one that exists needs a name to rename from (one
        // known to be there at the open is not tried in place: that link would fail).
        if (!out->replacing) {
            if (linkat(AT_FDCWD, self, AT_FDCWD, out->target, AT_SYMLINK_FOLLOW) == 0) return true;
            if (errno != EEXIST) return fail(error);
        }
        for (int tries = 0;; tries++) {
            if (!copy_path(out->temp, temp_name(out->target))) return fail(error);
            if (linkat(AT_FDCWD, self, AT_FDCWD, out->temp, AT_SYMLINK_FOLLOW) == 0) break;
            if (errno != EEXIST || tries == 100) {
                out->temp[0] = '\0';
                return fail(error);
            }
        }
        out->named_temp = true;
    }
    if (rename(out->temp, out->target) != 0) return fail(error);
    out->named_temp = false;   // it is the target now
    return true;
}

}  // namespace

bool output_open(OutputFile* out, const char* path, std::string* error, bool live) {
    output_abandon(out);
    std::string target;
    int descriptor = -1;
    Kind kind = resolve(path, &target, &descriptor);
    if (kind == KIND_NONE) return fail(error);
    if (kind == KIND_DESCRIPTOR) {
        int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0) return fail(error);
        if ((flags & O_ACCMODE) == O_RDONLY) return fail(error, "the descriptor is open for reading only");
        out->target_fd = descriptor;
    }
    if (kind == KIND_SPECIAL && access(target.c_str(), W_OK) != 0) return fail(error);
    if (!copy_path(out->target, target)) return fail(error);
    if (kind == KIND_FILE && !name_fits(target)) return fail(error);
    if (kind != KIND_FILE && live) {
        out->fd = kind == KIND_DESCRIPTOR ? fcntl(descriptor, F_DUPFD_CLOEXEC, 3)
                                          : open(out->target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (out->fd < 0) return fail(error);
        out->kind = KIND_LIVE;
        return true;
    }
    if (kind != KIND_FILE) {
        out->fd = create_spool(error);
        if (out->fd < 0) return false;
        out->kind = kind;
        return true;
    }
    // A file that exists keeps its mode and, as a write to it would, needs write permission.
    struct stat st;
    const bool replacing = stat(out->target, &st) == 0;
    if (replacing && access(out->target, W_OK) != 0) return fail(error);
    out->replacing = replacing;
    std::string name;
    out->fd = create_temp(folder_of(target), target, &out->named_temp, &name);
    if (out->fd < 0) return fail(error);
    if (out->named_temp) copy_path(out->temp, name);
    if (replacing && fchmod(out->fd, st.st_mode & 07777) != 0) {
        fail(error);
        output_abandon(out);
        return false;
    }
    out->kind = KIND_FILE;
    return true;
}

std::FILE* output_stream(OutputFile* out) {
    if (!out->stream && out->fd >= 0) {
        if (out->kind == KIND_LIVE) {
            // A pipe whose reader stopped must not hold a run that a signal ends.
            const cookie_io_functions_t io{nullptr, cookie_write, nullptr, cookie_close};
            out->stream = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(out->fd)), "wb", io);
        } else {
            out->stream = fdopen(out->fd, "wb");
        }
    }
    return out->stream;
}

bool output_write_stream(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        size_t chunk = size;
        if (dos_signal_arrived()) {
            // The run is ending: a reader that takes nothing for a while never will.
            constexpr int GRACE_MS = 50;
            pollfd p{fd, POLLOUT, 0};
            if (given_up || poll(&p, 1, GRACE_MS) <= 0 || !(p.revents & POLLOUT)) {
                given_up = true;
                errno = EPIPE;
                return false;
            }
            chunk = std::min<size_t>(size, PIPE_BUF);   // fits the room that poll found
        }
        const ssize_t n = write(fd, at, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;   // the signal is seen above
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool output_stream_given_up() { return given_up; }

const char* output_error_text(int e) {
    return e == EPIPE && given_up ? "given up after the signal: nothing was reading it" : std::strerror(e);
}

void output_stream_reset() { given_up = false; }

bool output_commit(OutputFile* out, std::string* error) {
    if (out->kind == KIND_NONE) return fail(error, "no output open");
    errno = 0;
    bool ok = !out->stream || (std::fflush(out->stream) == 0 && !std::ferror(out->stream));
    if (!ok) fail(error, errno ? nullptr : "write error");
    if (ok && out->kind == KIND_FILE) {
        ok = link_and_rename(out, error);
    } else if (ok && out->kind != KIND_LIVE) {
        ok = copy_spool(out, error);
    }
    if (out->kind == KIND_LIVE) {
        // A device or a pipe reports a failed write as late as its close.
        int fd = out->fd;
        out->fd = -1;
        if (out->stream ? std::fclose(out->stream) != 0 : close(fd) != 0) ok = ok && fail(error);
        out->stream = nullptr;
    }
    output_abandon(out);
    return ok;
}

void output_abandon(OutputFile* out) {
    close_output(out);
    if (out->named_temp) unlink(out->temp);
    out->named_temp = out->replacing = false;
    out->kind = KIND_NONE;
    out->target_fd = -1;
    out->target[0] = out->temp[0] = '\0';
}

namespace {

// Where a path that does not exist would be created: its folder's real path and its name.
std::string place_of(const char* path) {
    std::string target;
    int descriptor = -1;
    if (resolve(path, &target, &descriptor) == KIND_DESCRIPTOR) return "/dev/fd/" + std::to_string(descriptor);
    if (target.empty()) target = path;
    auto slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    char real[PATH_MAX];
    if (!realpath(folder_of(target).c_str(), real)) return target;
    return std::string(real) + "/" + base;
}

}  // namespace

bool output_same_file(const char* a, const char* b) {
    if (std::strcmp(a, "-") == 0) a = "/dev/stdout";
    if (std::strcmp(b, "-") == 0) b = "/dev/stdout";
    struct stat sa, sb;
    const bool a_exists = stat(a, &sa) == 0, b_exists = stat(b, &sb) == 0;
    if (a_exists && b_exists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (a_exists != b_exists) return false;
    return place_of(a) == place_of(b);
}

bool output_same_as_fd(const char* path, int fd) {
    struct stat sp, sf;
    return fstat(fd, &sf) == 0 && S_ISREG(sf.st_mode) && stat(path, &sp) == 0 && sp.st_dev == sf.st_dev &&
           sp.st_ino == sf.st_ino;
}

bool output_to_stdout(const char* path) {
    std::string target;
    int descriptor = -1;
    return resolve(path, &target, &descriptor) == KIND_DESCRIPTOR && descriptor == 1;
}

bool output_is_terminal(const char* path) {
    std::string target;
    int descriptor = -1;
    const Kind kind = resolve(path, &target, &descriptor);
    if (kind == KIND_DESCRIPTOR) return isatty(descriptor) == 1;
    struct stat st;
    if (kind != KIND_SPECIAL || stat(target.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool terminal = fd >= 0 && isatty(fd) == 1;
    if (fd >= 0) close(fd);
    return terminal;
}

bool output_has_extension(const char* path, const char* extension) {
    const size_t n = std::strlen(path), k = std::strlen(extension);
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(path[n - k + i])) != extension[i]) return false;
    return true;
}
