// checks.h: a document checked by running it: a child process runs the program on the
// document's text as a headless run with no outputs would, and hands back its warnings.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/pc_runner.h"

// Warnings handed back by one check; the rest are only counted.
constexpr long LSP_MAX_WARNINGS = 1000;

struct CheckWarning {
    long line;                  // 1-based, as the program numbers them
    bool decoded;               // the line was read as UTF-8: the mark counts code points, else bytes
    std::size_t mark, length;   // the mark's first character and length, 0 without a mark
    std::string text;
};

struct CheckOutcome {
    std::vector<CheckWarning> warnings;
    long unlisted = 0;      // warnings past LSP_MAX_WARNINGS
    long last_line = 0;     // the line the run read last
    bool ended = false;     // the run came to its end and said so
    bool cut = false;       // stopped at the time limit
    std::string answer;     // what the child's after said
};

// Run in the child once the run is over, with the program's state as the run left it; what it
// returns is handed back as the outcome's answer (one line).
using AfterRun = std::function<std::string()>;

class Check {
public:
    using Clock = std::chrono::steady_clock;
    ~Check();
    // Starts the run of text in a child, which has its own copy of it.
    bool start(std::string_view text, const PcSettings& settings, pc_program program, pc_program reset,
               std::chrono::milliseconds limit, std::string* error, const AfterRun& after = {});
    int fd() const { return pipe_fd; }
    // Reads what the child has written; true once the check is over.
    bool read_ready();
    // At the deadline: whether the run has had its limit of processor time. On a busy machine
    // the run gets less than the wall clock's time; the deadline then moves on by what it still
    // has, so where a run is cut depends on its own work, not on the load beside it.
    bool time_is_up();
    // At the limit: the run is told to end where it is (as a signal from outside ends it),
    // and killed if it has not soon after.
    void on_time();
    Clock::time_point deadline() const { return next_deadline; }
    // Kills the child and forgets it.
    void abandon();
    const CheckOutcome& outcome() const { return result; }

private:
    void take_lines();
    void reap();
    pid_t child = -1;
    int pipe_fd = -1;
    std::string partial;
    CheckOutcome result;
    Clock::time_point next_deadline{};
    std::chrono::milliseconds time_limit{};
    bool told_to_end = false;
};
