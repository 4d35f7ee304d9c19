// progress.cpp: the progress line, drawn over itself with a carriage return.
#include "dos/progress.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "dos/pc_input.h"

bool progress_on = false;

namespace {

constexpr double FIRST_SHOWN_S = 1.0;   // a run shorter than this shows nothing
constexpr double REDRAW_S = 0.1;        // ten lines a second at most

timespec start_time;
double drawn_at = 0;
bool shown = false;
int64_t frames = -1;   // -1: no video

double seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<double>(now.tv_sec - start_time.tv_sec) + (now.tv_nsec - start_time.tv_nsec) / 1e9;
}

// "512 B", "12.5 KB", "3.0 MB".
void size_text(char* out, std::size_t n, uint64_t bytes) {
    if (bytes < 1000) std::snprintf(out, n, "%u B", static_cast<unsigned>(bytes));
    else if (bytes < 1000 * 1000) std::snprintf(out, n, "%.1f KB", static_cast<double>(bytes) / 1000);
    else std::snprintf(out, n, "%.1f MB", static_cast<double>(bytes) / 1e6);
}

}  // namespace

void progress_start(bool wanted) {
#ifdef __EMSCRIPTEN__
    progress_on = false;   // the page's standard error is a list of messages, not a terminal
    (void)wanted;
#else
    progress_on = wanted && isatty(2);
#endif
    shown = false;
    frames = -1;
    drawn_at = 0;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &start_time);
}

void progress_frames(int64_t made) {
    frames = made;
    progress_tick();
}

void progress_redraw() {
    const double t = seconds();
    if (t < FIRST_SHOWN_S || t - drawn_at < REDRAW_S) return;
    drawn_at = t;
    uint64_t read = 0, total = 0;
    pc_input_progress(&read, &total);
    char done[24], whole[24], line[160];
    size_text(done, sizeof done, read);
    int n = 0;
    long line_number;
    pc_input_line_source(&line_number);
    n = std::snprintf(line, sizeof line, "\rzyp: line %ld, %s", line_number, done);
    if (total >= read && total > 0) {
        size_text(whole, sizeof whole, total);
        n += std::snprintf(line + n, sizeof line - n, " of %s (%d%%)", whole, static_cast<int>(read * 100 / total));
    }
    if (frames >= 0) n += std::snprintf(line + n, sizeof line - n, ", %lld frames", static_cast<long long>(frames));
    n += std::snprintf(line + n, sizeof line - n, ", %.1f s\033[K", t);
    std::fflush(stderr);
    shown = write(2, line, static_cast<std::size_t>(n)) == n;
}

void progress_clear() {
    if (!shown) return;
    shown = false;
    drawn_at = 0;   // shown again at the next tick
    if (write(2, "\r\033[K", 4) != 4) return;
}

void progress_end() {
    progress_clear();
    progress_on = false;
}
