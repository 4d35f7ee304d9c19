// record.cpp: appending whole, synced lines to the --record file.
#include "dos/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int record_fd = -1, record_errno = 0;
bool record_owned = false;   // opened by record_open, so closed by record_close

// Writes the parts whole at the file's end, or cuts the file back to where it ended and
// returns the errno. A disk that fills mid-line so never leaves a torn line.
int append_whole(int fd, const struct iovec* parts, int count, std::size_t total) {
    const off_t end = lseek(fd, 0, SEEK_END);
    ssize_t n;
    do n = writev(fd, parts, count);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(total)) return 0;
    const int e = n < 0 ? errno : ENOSPC;
    if (end >= 0 && ftruncate(fd, end) != 0) {
        // Nothing more can be done: the record stops either way.
    }
    return e;
}

// Whether the file's last byte is a newline, or the file is empty (or cannot be read: a
// file opened for appending only).
bool ends_a_line(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    char last = '\n';
    return pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}

}  // namespace

bool record_open(const char* path, const char* header, std::string* error) {
    record_close();
    struct stat before;
    const bool existed = stat(path, &before) == 0;
    int fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = std::string("cannot open record ") + path + ": " + std::strerror(errno);
        return false;
    }
    const bool new_line = !ends_a_line(fd);
    const struct iovec parts[2] = {{const_cast<char*>("\n"), new_line ? 1u : 0u},
                                   {const_cast<char*>(header), std::strlen(header)}};
    if (int e = append_whole(fd, parts, 2, parts[0].iov_len + parts[1].iov_len)) {
        *error = std::string("cannot write record ") + path + ": " + std::strerror(e);
        close(fd);
        // A record that could not even take its header was never made.
        if (!existed) unlink(path);
        return false;
    }
    record_fd = fd;
    record_errno = 0;
    record_owned = true;
    return true;
}

void record_use(int fd) {
    record_close();
    record_fd = fd;
    record_errno = 0;
}

void record_line(const char* line, std::size_t length) {
    if (record_fd < 0) return;
    const struct iovec parts[2] = {{const_cast<char*>(line), length}, {const_cast<char*>("\n"), 1}};
    int e = append_whole(record_fd, parts, 2, length + 1);
    if (!e && fdatasync(record_fd) != 0 && errno != EINVAL && errno != EROFS) e = errno;
    if (e) {
        record_errno = e;
        if (record_owned) close(record_fd);
        record_fd = -1;
        record_owned = false;
    }
}

int record_error() { return record_errno; }

void record_close() {
    if (record_fd >= 0 && record_owned) close(record_fd);
    record_fd = -1;
    record_owned = false;
}
