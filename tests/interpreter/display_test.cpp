// display_test.cpp: the graphics mode, extents, status row width and colours chosen for each
// adapter and monitor, and what the end of the run puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "harness.h"

namespace {

// The calls of a run that set up and restore the display, without the status repaints and
// the palette loads (checked separately).
std::vector<std::string> setup_calls(const std::string& log) {
    // The kept lines stay in log order with their results, so a test can compare the whole
    // sequence and notice a mode tried twice, a missing restore or a changed return value.
    std::vector<std::string> out;
    for (const std::string& l : without_times(log_lines(log, true)))
        if (l.rfind("_setvideomode", 0) == 0 || l.rfind("_selectpalette", 0) == 0 ||
            l.rfind("_setcliprgn", 0) == 0 || l.rfind("_setcolor", 0) == 0 || l.rfind("_getvideoconfig", 0) == 0)
            out.push_back(l);
    return out;
}

// One display and what the program must do with it: calls is the full filtered sequence from the
// first configuration query to the last colour set, and blank_row is the number of spaces in the
// first text written, 39 or 78 in the table.
struct AdapterCase {
    const char* options;
    std::vector<std::string> calls;
    size_t blank_row;
};

// A failing case names itself by its options.
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.options; }

class AdapterSetup : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterSetup, ChoosesModeExtentsAndColours) {
    const AdapterCase& c = GetParam();
    // The script is empty, so the log holds just the start and the end of the run. The options
    // follow the common ones on the same command line.
    RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, "");
    ASSERT_EQ(r.status, 0) << r.err;
    // The comparison is exact, so a setup call that is added, dropped or moved fails the row.
    EXPECT_EQ(setup_calls(r.log), c.calls);
    // The first status repaint blanks the message row with blank_row.
    auto lines = without_times(log_lines(r.log));
    // The first _outtext is the blanking one; later text would have other contents, so the search
    // stops there.
    auto blank = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("_outtext(", 0) == 0; });
    ASSERT_NE(blank, lines.end());
    EXPECT_EQ(*blank, "_outtext(\"" + std::string(c.blank_row, ' ') + "\")");
}

// The configuration found before any mode is set, up to the mode number, 3 or 7. Each row appends
// its adapter, monitor and memory, as in "2, 2, 16}" for the plain CGA. The mode found here is
// also the one each row expects to be set again at the end.
const std::string TEXT3 = "_getvideoconfig() = {0, 0, 80, 25, 16, 4, 1, 3, ";
const std::string TEXT7 = "_getvideoconfig() = {0, 0, 80, 25, 16, 4, 1, 7, ";

// Where two modes are set in a row, the query after them tells which one held: the EGA on a color
// monitor tries 14 and then 16 but still reports 14, with 200 lines, while the default EGA reports
// 16, with 350. The clip region spans the full width and ends at row 139 in the 200-line modes and
// at 259 in the taller ones. With 64 in memory the EGA keeps mode 16 but has 4 colours instead of
// 16. The cga and ocga rows draw in colour 3, blank 39 columns and end with _selectpalette(0); the
// others use 15 and 78.
INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterSetup,
    ::testing::Values(
        AdapterCase{"--adapter=cga",
                    {TEXT3 + "2, 2, 16}", "_setvideomode(4)", "_selectpalette(2) = 0",
                     "_getvideoconfig() = {320, 200, 40, 25, 4, 2, 1, 4, 2, 2, 16}", "_setcolor(3)",
                     "_setcliprgn(0, 0, 319, 139)", "_getvideoconfig() = {320, 200, 40, 25, 4, 2, 1, 4, 2, 2, 16}",
                     "_setvideomode(3)", "_selectpalette(0) = -1", "_setcolor(15)"},
                    39},
        AdapterCase{"--adapter=cga --monitor=mono",
                    {TEXT7 + "2, 1, 16}", "_setvideomode(6)",
                     "_getvideoconfig() = {640, 200, 80, 25, 2, 1, 1, 6, 2, 1, 16}", "_setcolor(3)",
                     "_setcliprgn(0, 0, 639, 139)", "_getvideoconfig() = {640, 200, 80, 25, 2, 1, 1, 6, 2, 1, 16}",
                     "_setvideomode(7)", "_selectpalette(0) = -1", "_setcolor(15)"},
                    39},
        AdapterCase{"--adapter=ega",
                    {TEXT3 + "4, 4, 256}", "_setvideomode(14)", "_setvideomode(16)",
                     "_getvideoconfig() = {640, 350, 80, 25, 16, 4, 1, 16, 4, 4, 256}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 350, 80, 25, 16, 4, 1, 16, 4, 4, 256}",
                     "_setvideomode(3)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=ega --monitor=color",
                    {TEXT3 + "4, 2, 256}", "_setvideomode(14)", "_setvideomode(16)",
                     "_getvideoconfig() = {640, 200, 80, 25, 16, 4, 1, 14, 4, 2, 256}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 139)", "_getvideoconfig() = {640, 200, 80, 25, 16, 4, 1, 14, 4, 2, 256}",
                     "_setvideomode(3)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=ega --monitor=mono",
                    {TEXT7 + "4, 1, 256}", "_setvideomode(6)", "_setvideomode(15)",
                     "_getvideoconfig() = {640, 350, 80, 25, 4, 2, 1, 15, 4, 1, 256}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 350, 80, 25, 4, 2, 1, 15, 4, 1, 256}",
                     "_setvideomode(7)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=ega --memory=64",
                    {TEXT3 + "4, 4, 64}", "_setvideomode(14)", "_setvideomode(16)",
                     "_getvideoconfig() = {640, 350, 80, 25, 4, 2, 1, 16, 4, 4, 64}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 350, 80, 25, 4, 2, 1, 16, 4, 4, 64}",
                     "_setvideomode(3)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=mcga --monitor=mono",
                    {TEXT7 + "16, 1, 64}", "_setvideomode(17)",
                     "_getvideoconfig() = {640, 480, 80, 30, 2, 1, 1, 17, 16, 1, 64}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 480, 80, 30, 2, 1, 1, 17, 16, 1, 64}",
                     "_setvideomode(7)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=hgc",
                    {TEXT7 + "32, 1, 64}", "_setvideomode(8)",
                     "_getvideoconfig() = {720, 348, 80, 25, 2, 1, 1, 8, 32, 1, 64}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 719, 259)", "_getvideoconfig() = {720, 348, 80, 25, 2, 1, 1, 8, 32, 1, 64}",
                     "_setvideomode(7)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=ocga",
                    {TEXT3 + "66, 2, 32}", "_setvideomode(64)",
                     "_getvideoconfig() = {640, 400, 80, 25, 2, 1, 1, 64, 66, 2, 32}", "_setcolor(3)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 400, 80, 25, 2, 1, 1, 64, 66, 2, 32}",
                     "_setvideomode(3)", "_selectpalette(0) = -1", "_setcolor(15)"},
                    39},
        AdapterCase{"--adapter=oega",
                    {TEXT3 + "68, 4, 256}", "_setvideomode(16)",
                     "_getvideoconfig() = {640, 350, 80, 25, 16, 4, 1, 16, 68, 4, 256}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 350, 80, 25, 16, 4, 1, 16, 68, 4, 256}",
                     "_setvideomode(3)", "_setcolor(15)"},
                    78},
        AdapterCase{"--adapter=ovga --monitor=analog-mono",
                    {TEXT3 + "72, 8, 256}", "_setvideomode(18)",
                     "_getvideoconfig() = {640, 480, 80, 30, 16, 4, 1, 18, 72, 8, 256}", "_setcolor(15)",
                     "_setcliprgn(0, 0, 639, 259)", "_getvideoconfig() = {640, 480, 80, 30, 16, 4, 1, 18, 72, 8, 256}",
                     "_setvideomode(3)", "_setcolor(15)"},
                    78}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the rest is dropped:
        // "--adapter=ega --monitor=mono" becomes adapteregamonitormono. Rows must differ in their
        // letters or digits, since two equal names are refused.
        std::string name;
        for (const char* p = info.param.options; *p; p++)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// The palette load keeps the previous entries, and restore hands them back: -1 for the
// entries a mode refuses, zeros where no load ran.
TEST(Palette, LoadAndRestore) {
    RunResult vga_mono = run_zyp("--headless --png=p.png --adapter=vga --monitor=mono", "");
    auto lines = without_times(log_lines(vga_mono.log, true));
    // Counts whole lines, result included, so a call with the right arguments but another return
    // value is not counted, and a repeated one fails the test too.
    auto count = [&](const std::string& s) { return std::count(lines.begin(), lines.end(), s); };
    // The result is the entry's previous value, here equal to the one being loaded; that is what
    // the restore has to hand back.
    EXPECT_EQ(count("_remappalette(1, 0x2A0000) = 0x2A0000"), 1);
    // Index 2 is refused in this mode, and the -1 returned is stored like any previous value,
    // which is why the restore below passes -1 as a colour.
    EXPECT_EQ(count("_remappalette(2, 0x002A00) = -1"), 1);
    EXPECT_EQ(count("_remappalette(2, -1) = -1"), 1);   // restore in text mode 7 hands -1 back

    RunResult hgc = run_zyp("--headless --png=p.png --adapter=hgc", "");
    auto h = without_times(log_lines(hgc.log, true));
    // No load ran on this adapter, so the restore passes the zero its table started with, and the
    // call is refused.
    EXPECT_EQ(std::count(h.begin(), h.end(), "_remappalette(15, 0x000000) = -1"), 1);
}

TEST(Display, NoAdapterEndsBeforeTheDisplayIsTouched) {
    // The script holds a command, so the run is shown to end with status 0 even when there was
    // something to draw.
    RunResult r = run_zyp("--headless --adapter=none --png=p.png", ".dot\n");
    EXPECT_EQ(r.status, 0);
    // The message goes to standard output, while the note that no picture was written goes to
    // standard error, so the two are checked separately.
    EXPECT_NE(r.out.find("This program requires a CGA, EGA, VGA, or Hercules graphics\n"
                         "adapter. For Hercules, please load the graphics driver first.\n"),
              std::string::npos);
    // With no adapter there is no mode to set and none to restore, so the call must be absent from
    // the whole log.
    EXPECT_EQ(r.log.find("_setvideomode"), std::string::npos);
    EXPECT_NE(r.err.find("no picture"), std::string::npos);
}

}  // namespace
