// reset_test.cpp: the start state that the modules' registered resets put back before every
// run, seen in-process, where one run follows another as in the fuzzer and the corpus replay.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "arc3.h"
#include "coord_reader.h"
#include "dispatch.h"
#include "display.h"
#include "harness.h"
#include "main_loop.h"
#include "params.h"
#include "point_list.h"
#include "real_math.h"
#include "script_runs.h"
#include "tones.h"
#include "zyp.h"

namespace {

namespace fs = std::filesystem;

std::string run_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = (fs::current_path() / "runs" / (std::string(info->test_suite_name()) + "." + info->name())).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One in-process run of program on script, headless on a VGA; returns its call log.
std::string run_in_process(void (*program)(), const std::string& script) {
    static int serial = 0;
    PcSettings s;
    s.default_picture = false;
    s.log = run_dir() + "/log-" + std::to_string(serial++) + ".txt";
    pc_input_from_memory(script.data(), script.size());
    int status = pc_run(s, program, zyp_reset);
    pc_input_from_memory(nullptr, 0);
    EXPECT_EQ(status, 0);
    return read_file(s.log);
}

void command(const char* text) {
    static char line[64];
    std::strcpy(line, text);
    dispatch_command(line);
}

// What a run can leave behind in each module.
void leave_state_behind() {
    lay_out_screen();
    command(".polygon 1 2");   // ended by the next line, a command kept for the read loop
    command(".pitch 300");
    command(".cgatext on");
    command(".trace on");
    command(".arc3 1 1 1 1 1 1");
    command(".star 500 300 250 80 7");
    set_status_text("left behind");
    command(".dot 1 2 3");   // the tokeniser stops before "3"
    fp_error = true;         // an error not yet taken
}

void expect_start_state() {
    EXPECT_EQ(beep_mode, -1);
    EXPECT_EQ(cgatext_enabled, 0);
    EXPECT_EQ(trace_enabled, 0);
    EXPECT_STREQ(status_text, "");
    EXPECT_EQ(next_token(nullptr, token_delimiters), nullptr);
    EXPECT_EQ(x_extent, 0.0f);
    EXPECT_STREQ(blank_row, "");
    EXPECT_FALSE(fp_error);
    EXPECT_FALSE(take_pending_line());
    EXPECT_EQ(point_x[0], 0);
    EXPECT_EQ(next_random(), 41);   // the first draw after the seed 1
    // No pitch fixed: a beep at the fixed pitch is a silent pause.
    cmd_beep(2);
}

TEST(Reset, EveryModuleStartsEachRunAfresh) {
    run_in_process(leave_state_behind, ".dot\n");
    std::string log = run_in_process(expect_start_state, "");
    EXPECT_EQ(log.find("outp("), std::string::npos) << log;
}

// The same script after another gives the same log: here the degenerate arcs, which draw
// on the run time's random numbers.
TEST(Reset, ARunAfterARunGivesTheSameLog) {
    const std::string probe = ".arc3 1 1 1 1 1 1\n.arc3 5 5 5 9 5 5\n.pitch 300\n.beep 0.1\n.polygon 1 2 3\n4 5 6\n";
    const std::string first = run_in_process(zyp_main, probe);
    run_in_process(zyp_main, ".arc3 1 1 1 1 1 1\n.pitch 500\n.trace on\n.cgatext on\n.aspect 2\n.wave 1 2\n3 4\n.bye\n");
    EXPECT_EQ(run_in_process(zyp_main, probe), first);
}

}  // namespace
