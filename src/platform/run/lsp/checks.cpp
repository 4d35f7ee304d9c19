// checks.cpp: the run of a document in a forked child, its warnings sent back line by line.
#include "checks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dos/pc_input.h"
#include "dos/pc_services_run.h"
#include "dos/signals.h"

namespace {

// ---- in the child ----

int report_fd = -1;
char report[1 << 16];
std::size_t report_used = 0;
long warnings_seen = 0;

void report_flush() {
    for (std::size_t at = 0; at < report_used;) {
        const ssize_t n = write(report_fd, report + at, report_used - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);   // the server has gone: nothing to check for
        at += static_cast<std::size_t>(n);
    }
    report_used = 0;
}

void report_line(const char* line, std::size_t n) {
    if (report_used + n > sizeof report) report_flush();
    std::memcpy(report + report_used, line, n);
    report_used += n;
}

// One line a warning: "w LINE DECODED MARK LENGTH TEXT".
void on_warning(long line, const char* text, std::size_t mark, std::size_t length) {
    if (++warnings_seen > LSP_MAX_WARNINGS) return;
    char record[512];
    int n = std::snprintf(record, sizeof record - 1, "w %ld %d %zu %zu %s", line, pc_input_decoding() ? 1 : 0, mark,
                          length, text);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) > sizeof record - 2) n = sizeof record - 2;
    for (int i = 0; i < n; i++)
        if (record[i] == '\n' || record[i] == '\r') record[i] = ' ';
    record[n++] = '\n';
    report_line(record, static_cast<std::size_t>(n));
}

[[noreturn]] void run_child(int fd, std::string_view text, const PcSettings& given, pc_program program,
                            pc_program reset, const AfterRun& after) {
    // The server's standard descriptors are the client's: the run reads nothing from them and
    // writes its texts nowhere.
    const int null = open("/dev/null", O_RDWR);
    for (int std_fd = 0; std_fd <= 2; std_fd++) dup2(null, std_fd);
    if (null > 2) close(null);
    // A signal from outside ends the run at its next read, as it would any run.
    signal(SIGTERM, SIG_DFL);
    // The server, answering the editor, goes first where the two share a core (an idle class
    // would starve the check on a busy machine).
    if (nice(10) < 0) {
    }
    report_fd = fd;
    PcSettings s;
    s.adapter = given.adapter;
    s.adapter_name = given.adapter_name;
    s.monitor = given.monitor;
    s.memory_kb = given.memory_kb;
    s.headless = true;
    s.default_picture = false;
    s.encoding = given.encoding;   // the editor's text as UTF-8, read as a saved file would be
    dos_warnings_listen(on_warning);
    // Read as the saved script would be: from a file, in the same blocks (the encoding is
    // decided on the first); from memory where no such file can be made.
    const int document = memfd_create("zyp-document", MFD_CLOEXEC);
    std::size_t written = 0;
    while (document >= 0 && written < text.size()) {
        const ssize_t n = write(document, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    if (document >= 0 && written == text.size() && lseek(document, 0, SEEK_SET) == 0)
        pc_input_from_fd(document);
    else
        pc_input_from_memory(text.data(), text.size());
    pc_run(s, program, reset);
    char end[64];
    const int n = std::snprintf(end, sizeof end, "m %ld\ne %ld %d\n", warnings_seen > LSP_MAX_WARNINGS ? warnings_seen - LSP_MAX_WARNINGS : 0,
                                pc_input_line_number(), dos_signal_taken());
    report_line(end, static_cast<std::size_t>(n));
    if (after) {
        std::string answer = "a " + after();
        for (char& c : answer)
            if (c == '\n') c = ' ';
        answer += '\n';
        report_line(answer.data(), std::min(answer.size(), sizeof report));
    }
    report_flush();
    _exit(0);
}

}  // namespace

Check::~Check() { abandon(); }

bool Check::start(std::string_view text, const PcSettings& settings, pc_program program, pc_program reset,
                  std::chrono::milliseconds limit, std::string* error, const AfterRun& after) {
    abandon();
    result = {};
    partial.clear();
    told_to_end = false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("no process: ") + std::strerror(errno);
        close(fds[0]), close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        run_child(fds[1], text, settings, program, reset, after);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    child = pid;
    pipe_fd = fds[0];
    time_limit = limit;
    next_deadline = Clock::now() + limit;
    return true;
}

void Check::take_lines() {
    for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1)) {
        const char* p = partial.c_str();
        char* end;
        if (p[0] == 'w' && p[1] == ' ') {
            CheckWarning w;
            w.line = std::strtol(p + 2, &end, 10);
            w.decoded = std::strtol(end, &end, 10) != 0;
            w.mark = std::strtoul(end, &end, 10);
            w.length = std::strtoul(end, &end, 10);
            if (*end == ' ') end++;
            w.text.assign(static_cast<const char*>(end), partial.c_str() + nl);
            if (result.warnings.size() < static_cast<std::size_t>(LSP_MAX_WARNINGS)) result.warnings.push_back(std::move(w));
        } else if (p[0] == 'm' && p[1] == ' ') {
            result.unlisted = std::strtol(p + 2, &end, 10);
        } else if (p[0] == 'a' && p[1] == ' ') {
            result.answer.assign(p + 2, partial.c_str() + nl);
        } else if (p[0] == 'e' && p[1] == ' ') {
            result.last_line = std::strtol(p + 2, &end, 10);
            result.ended = true;
        }
    }
}

bool Check::read_ready() {
    if (pipe_fd < 0) return true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(pipe_fd, buffer, sizeof buffer);
        if (n > 0) {
            partial.append(buffer, static_cast<std::size_t>(n));
            take_lines();
            if (partial.size() > (1 << 16)) partial.clear();   // no line is this long
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        break;   // the end: the child has exited
    }
    close(pipe_fd);
    pipe_fd = -1;
    reap();
    return true;
}

bool Check::time_is_up() {
    if (child < 0 || told_to_end) return true;
    clockid_t clock;
    timespec used{};
    if (clock_getcpuclockid(child, &clock) != 0 || clock_gettime(clock, &used) != 0) return true;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(used.tv_sec) +
                                                                              std::chrono::nanoseconds(used.tv_nsec));
    if (spent >= time_limit) return true;
    next_deadline = Clock::now() + (time_limit - spent);
    return false;
}

void Check::on_time() {
    if (child < 0) return;
    result.cut = true;
    if (!told_to_end) {
        told_to_end = true;
        kill(child, SIGTERM);
        next_deadline = Clock::now() + std::chrono::milliseconds(300);
    } else {
        kill(child, SIGKILL);
        next_deadline = Clock::now() + std::chrono::hours(1);
    }
}

void Check::reap() {
    if (child < 0) return;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
}

void Check::abandon() {
    if (child >= 0) kill(child, SIGKILL);
    if (pipe_fd >= 0) close(pipe_fd), pipe_fd = -1;
    reap();
}
