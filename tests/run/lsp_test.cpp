// lsp_test.cpp: zyp --lsp through its pipes: the checks of documents as diagnostics, and what
// it makes of bad input: malformed messages, lying headers, huge documents, floods of changes,
// and the protocol's end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Generous: a wait that ends only when something has gone wrong.
constexpr auto PATIENCE = std::chrono::seconds(30);

// Content-Length counts the bytes of the body, which is what size() gives for the UTF-8 text that
// dump() makes. For "{}" the result is "Content-Length: 2", an empty line, then the two bytes.
std::string framed(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

json request(int id, const std::string& method, json params = json::object()) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
// Without an id there is nothing for answer() to wait for, so a test sees the effect of a
// notification in a later message or in the exit status.
json notification(const std::string& method, json params = json::object()) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// The server as a child process on two pipes.
class Server {
public:
    // The options go through the shell unquoted, so one string can hold several words. The exec in
    // the command replaces the shell with the server, so pid is the server itself: the signal of
    // the destructor and the exit status read by status() are then the server's own.
    explicit Server(const std::string& options = "") {
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0), dup2(out[1], 1);
            // The copies on 0 and 1 stay. If the child kept in[1], it would hold its own input
            // open, and close_input() would not give it an end of file.
            close(in[0]), close(in[1]), close(out[0]), close(out[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 2);
            const std::string command = std::string("exec ") + ZYP_BINARY + " --lsp " + options;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // _exit skips the exit handlers that the child inherited from the test program; 127 is
            // the shell's own status for a command it cannot run.
            _exit(127);
        }
        // The ends that belong to the child are closed here too. With out[1] still open in this
        // process, drain() would not see the end of the server's output.
        close(in[0]), close(out[1]);
        to = in[1], from = out[0];
        // drain() reads until nothing is left; on a blocking pipe its last read would hang instead
        // of returning -1.
        fcntl(from, F_SETFL, O_NONBLOCK);
    }
    // Both tests matter: close_input() leaves to at -1, and status() leaves pid at -1 once it has
    // reaped the server. kill() with -1 would signal every process this one may signal. The
    // waitpid after the kill leaves no zombie behind.
    ~Server() {
        if (to >= 0) close(to);
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(from);
    }
    void write_raw(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            pollfd p{to, POLLOUT, 0};
            // The server's answers are read meanwhile, so neither side waits for the other.
            pollfd both[2] = {p, {from, POLLIN, 0}};
            poll(both, 2, 1000);
            if (both[1].revents & POLLIN) drain();
            if (!(both[0].revents & POLLOUT)) continue;
            const ssize_t n = write(to, bytes.data() + at, bytes.size() - at);
            ASSERT_GT(n, 0);
            // A write may take less than it was offered; the loop goes on from the first byte not
            // yet taken.
            at += static_cast<size_t>(n);
        }
    }
    void send(const json& message) { write_raw(framed(message.dump())); }
    // Has to come before the requests and documents of a test, since the server refuses requests
    // until then. It uses id 1, so the tests number their own requests from 2. A null answer
    // contains nothing and so fails the assertion. "initialized" follows once the answer is in, as
    // the protocol orders it.
    void initialize(json options = json::object()) {
        send(request(1, "initialize", {{"capabilities", json::object()}, {"initializationOptions", options}}));
        ASSERT_TRUE(answer(1).contains("result"));
        send(notification("initialized"));
    }
    // The next message that satisfies wanted; null after PATIENCE.
    template <class Wanted>
    json next(Wanted wanted) {
        const auto end = Clock::now() + PATIENCE;
        for (;;) {
            // Messages already received come first, oldest first, and those not wanted stay
            // queued. A test can therefore ask in another order than the server sent: the flood
            // test takes the answer to shutdown first and the diagnostics after it.
            for (size_t i = 0; i < messages.size(); i++)
                if (wanted(messages[i])) {
                    // Copied before the erase, which would invalidate a reference into the vector.
                    json m = messages[i];
                    messages.erase(messages.begin() + static_cast<long>(i));
                    return m;
                }
            if (Clock::now() >= end || !drain(true)) return nullptr;
        }
    }
    json answer(const json& id) {
        // A server may send requests of its own under an id that is also in use here; the absence
        // of "method" tells an answer from such a request.
        return next([&](const json& m) { return m.contains("id") && m["id"] == id && !m.contains("method"); });
    }
    // The diagnostics of a version of the document.
    json diagnostics(int64_t version, const std::string& uri = "file:///t.zyp") {
        // The message found leaves the queue, so asking twice for one version waits for a second
        // publication. A publication without a version counts as -1. Null means that none came,
        // while an empty array means that the document was checked and nothing was found.
        json m = next([&](const json& m) {
            return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri &&
                   m["params"].value("version", int64_t(-1)) == version;
        });
        return m.is_null() ? m : m["params"]["diagnostics"];
    }
    void open(const std::string& text, const std::string& uri = "file:///t.zyp") {
        // The version is fixed at 1, so the first check of a document is awaited with
        // diagnostics(1), and later changes count from 2.
        send(notification("textDocument/didOpen",
                          {{"textDocument", {{"uri", uri}, {"languageId", "zyp"}, {"version", 1}, {"text", text}}}}));
    }
    // The exit status, once the server has ended by itself; -1 if it has not within PATIENCE.
    int status() {
        const auto end = Clock::now() + PATIENCE;
        while (Clock::now() < end) {
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                // The process is reaped and its number may be given to another, so the destructor
                // must not signal it.
                pid = -1;
                // The shell's convention: a server killed by SIGSEGV, signal 11, gives 139 and
                // cannot be taken for an ordinary exit with 0 or 1.
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            // Reading on keeps a server that is still writing from blocking on a full pipe, and
            // the wait inside drain() spaces out the calls of waitpid.
            drain(true);
        }
        return -1;
    }
    // The server sees the end of its input. The -1 keeps the destructor from closing the
    // descriptor again, when its number might already belong to another file.
    void close_input() { close(to), to = -1; }

private:
    // Reads what is there (waiting up to 100 ms for something with wait); false at the end.
    bool drain(bool wait = false) {
        pollfd p{from, POLLIN, 0};
        // A wait that runs out is not the end of the stream, so the caller may try again.
        if (wait && poll(&p, 1, 100) <= 0) return true;
        char buffer[1 << 16];
        // Its last value decides the result: 0 is the end of the stream, -1 means that nothing
        // more is there for now.
        ssize_t n;
        while ((n = read(from, buffer, sizeof buffer)) > 0) input.append(buffer, static_cast<size_t>(n));
        for (;;) {
            const size_t head = input.find("\r\n\r\n");
            if (head == std::string::npos) break;
            // Takes the number after the first colon, so Content-Length has to be the first header
            // line; stoul skips the blank and stops at the line's end. In "Content-Length:
            // 2\r\n\r\n{}" the colon is at 14 and head is 17, so the whole message is 17 + 4 + 2 =
            // 23 bytes.
            const size_t length = std::stoul(input.substr(input.find(':') + 1, head));
            // A body that has not fully arrived stays in input with its header, and the next call
            // looks at both again.
            if (input.size() < head + 4 + length) break;
            messages.push_back(json::parse(input.substr(head + 4, length)));
            input.erase(0, head + 4 + length);
        }
        return n != 0;
    }
    pid_t pid = -1;
    int to = -1, from = -1;
    // Bytes of a message still incomplete; whole ones move on to messages, where they stay until
    // next() takes them.
    std::string input;
    std::vector<json> messages;
};

// A table's case by its name.
template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& i) { return i.param.name; }

// Diagnostics as "line:from-line:to severity message".
std::vector<std::string> listed(const json& diagnostics) {
    // Lines and characters count from zero and the end is exclusive, as in the protocol: "1:0-1:4
    // 1 unknown command" marks the first four characters of the second line. The severities are
    // the protocol's: 1 error, 2 warning, 3 information, 4 hint.
    std::vector<std::string> out;
    for (const json& d : diagnostics) {
        const json& r = d["range"];
        out.push_back(std::to_string(r["start"]["line"].get<int>()) + ":" + std::to_string(r["start"]["character"].get<int>()) +
                      "-" + std::to_string(r["end"]["line"].get<int>()) + ":" +
                      std::to_string(r["end"]["character"].get<int>()) + " " + std::to_string(d["severity"].get<int>()) +
                      " " + d["message"].get<std::string>());
    }
    return out;
}

struct CheckCase {
    const char* name;
    // JSON text, parsed by the test and sent with the initialize request, whereas command_line
    // below goes to the program when it starts.
    std::string options;   // the client's settings
    std::string script;
    std::vector<std::string> diagnostics;
    std::string command_line = "";   // the server's options
};

const CheckCase CHECK_CASES[] = {
    {"clean", "{}", ".dot 1 2\n# fine\n.circle 500 320 100\n", {}},
    {"each_warning_on_its_word", "{}", ".dot 1 2\n.FOO 1,2\n.color,  purple\n 3 3\n",
     {"1:0-1:4 1 unknown command", "2:9-2:15 2 unknown colour name: error signal",
      "3:0-3:4 2 bad command syntax: a command starts with '.'"}},
    // Columns in UTF-16 units: the emoji before the mark takes two. With a character that code
    // page 437 lacks the script is read as its bytes, as the saved file would be, the mark in
    // bytes; read as UTF-8 (--encoding=utf-8), the mark counts characters.
    {"utf16_columns", "{}", "\xF0\x9F\x98\x80 .x\n.color \xC3\xA9 \xF0\x9F\x98\x80\n",
     {"0:0-0:5 2 bad command syntax: a command starts with '.'", "1:7-1:8 2 unknown colour name: error signal"}},
    {"utf16_columns_decoded", "{}", "\xF0\x9F\x98\x80 .x\n.color \xC3\xA9 \xF0\x9F\x98\x80\n",
     {"0:0-0:2 2 U+1F600 has no code page 437 character: read as '?'",
      "0:0-0:5 2 bad command syntax: a command starts with '.'",
      "1:9-1:11 2 U+1F600 has no code page 437 character: read as '?'", "1:7-1:8 2 unknown colour name: error signal"},
     "--encoding=utf-8"},
    // A mark-less warning covers the line's text.
    {"no_mark", "{}", ".star 500 300 250 80 300\n", {"0:0-0:24 2 star with more points than the point store holds: error signal"}},
    {"after_the_end", "{}", ".bye\n\n.dot 1 1\n.foo\n\n", {"2:0-3:4 4 never run: the run ends at line 1"}},
    {"only_blank_after_the_end", "{}", ".dot 1 1\n.bye\n\n", {}},
    // The adapter of the client's settings is the run's.
    {"client_adapter", R"({"adapter": "ega"})", ".require vga\n.dot 1 1\n",
     {"0:9-0:12 2 '.require' names another display: the run ends", "1:0-1:8 4 never run: the run ends at line 1"}},
    {"client_adapter_under_zyp", R"({"zyp": {"adapter": "vga"}})", ".require vga\n", {}},
    // The #! line's adapter before the client's; the words it may not set warned of on it.
    {"hash_bang_adapter", R"({"adapter": "vga"})", "#!/usr/bin/env -S zyp --adapter=ega\n.require vga\n",
     {"1:9-1:12 2 '.require' names another display: the run ends"}},
    {"hash_bang_refused", "{}", "#!/usr/bin/env -S zyp --png=x.png\n.dot 1 1\n", {"0:0-0:33 2 --png on the #! line: ignored"}},
};

// Adds nothing to the base; it gives the parameterised tests their suite name and parameter type.
class Checks : public testing::TestWithParam<CheckCase> {};

TEST_P(Checks, DiagnosticsAreTheRunsWarnings) {
    const CheckCase& c = GetParam();
    Server s(c.command_line);
    s.initialize(json::parse(c.options));
    s.open(c.script);
    const json d = s.diagnostics(1);
    // listed() makes an empty list of null, so without this a server that sent nothing would pass
    // for one that found a script clean.
    ASSERT_FALSE(d.is_null());
    EXPECT_EQ(listed(d), c.diagnostics);
    for (const json& each : d) EXPECT_EQ(each["source"], "zyp");
}

// The name of each case becomes part of the test's name, so within a table the names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lsp, Checks, testing::ValuesIn(CHECK_CASES), case_name<CheckCase>);

TEST(Lsp, EditsAreCheckedAgainAtTheirVersion) {
    Server s;
    s.initialize();
    s.open(".dot 1 1\n.foo\n");
    EXPECT_EQ(listed(s.diagnostics(1)), std::vector<std::string>{"1:0-1:4 1 unknown command"});
    // An incremental change after a full one, in one message.
    const json whole = {{"text", ".dot 1 1\n.fooo\n.bar\n"}};
    const json range = {{"start", {{"line", 1}, {"character", 1}}}, {"end", {{"line", 1}, {"character", 5}}}};
    const json part = {{"range", range}, {"text", "box 1 1 2 2"}};
    s.send(notification("textDocument/didChange", {{"textDocument", {{"uri", "file:///t.zyp"}, {"version", 2}}},
                                                    {"contentChanges", json::array({whole, part})}}));
    EXPECT_EQ(listed(s.diagnostics(2)), std::vector<std::string>{"2:0-2:4 1 unknown command"});
    s.send(notification("textDocument/didClose", {{"textDocument", {{"uri", "file:///t.zyp"}}}}));
    // Closing a document has to clear its marks in the client, by a publication with an empty
    // list. The two earlier publications were not empty and are already taken, so neither can
    // match here.
    json closed = s.next([](const json& m) {
        return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["diagnostics"].empty();
    });
    EXPECT_FALSE(closed.is_null());
}

// What the server answers at a position of a document.
json asked(Server& s, int id, const std::string& method, long line, long character) {
    s.send(request(id, method, {{"textDocument", {{"uri", "file:///t.zyp"}}}, {"position", {{"line", line}, {"character", character}}}}));
    const json a = s.answer(id);
    EXPECT_TRUE(a.contains("result")) << a.dump();
    // A result of null is a valid answer, "nothing to show here", and differs from an error, which
    // has no result and fails the expectation above.
    return a.value("result", json());
}

struct HoverCase {
    const char* name;
    std::string script;
    long line, character;
    std::vector<std::string> shown;   // each in the hover's text; none: no hover
};

// The expected pixels fit scales that end at the last pixel and drop the fraction: on the cga's
// 320 columns 500 * 319 / 1000 = 159.5 gives 159. In wrapped_to_16_bits 70000 - 65536 = 4464, and
// 4464 * 639 / 1000 = 2852.496 gives 2852. With .aspect 2, y 320 lands on 319, where 640 lands
// without it in list_going_on. In after_the_list the -1 has ended the list, so the 20 is no
// coordinate and has no hover.
const HoverCase HOVER_CASES[] = {
    {"command", ".circle 500 320 100\n", 0, 2,
     {"```zyp\n.circle x y r\n```\nDraws a circle", "Defaults: `(150 150 100)`", "- `r` (100): the radius"}},
    {"colour_in_any_case", ".color ltBlue\n", 0, 9,
     {"**LTBLUE**: colour 9, `#5555FF`", "](data:image/svg+xml;base64,"}},
    {"adapter", ".require ega\n", 0, 10, {"**ega**: the Enhanced Graphics Adapter"}},
    {"switch", ".trace on\n", 0, 8, {"**ON**: switches it on"}},
    {"unscaled_number", ".ellipse 600 0.5 30\n", 0, 14, {"**ratio** (default 1.0), the second axis over the first"}},
    // Coordinates: the pixel the run's scales make of them.
    {"x_on_vga", ".dot 1000 640\n", 0, 6, {"**x** (default 0)", "1000 becomes device x 639 on the vga's 640 x 480 screen."}},
    {"y_after_aspect", ".aspect 2\n.dot 500 320\n", 1, 10, {"320 becomes device y 319 on the vga's"}},
    {"hash_bang_adapter", "#!/usr/bin/env -S zyp --adapter=cga\n.dot 500 100\n", 1, 6,
     {"500 becomes device x 159 on the cga's 320 x 200 screen."}},
    {"list_going_on", ".polygon 10 20\n# between\n1000 640 -1\n", 2, 6, {"**y**", "640 becomes device y 319"}},
    {"wrapped_to_16_bits", ".dot 70000\n", 0, 6, {"4464 becomes device x 2852", "off the screen"}},
    {"never_reached", ".bye\n.dot 1 1\n", 1, 5, {"The run ends before this line."}},
    {"after_the_list", ".polygon 10 -1 20\n", 0, 15, {}},
    {"unknown_command", ".foo 1 2\n", 0, 2, {}},
    {"comment", "# .dot 1 1\n", 0, 4, {}},
    {"between_tokens", ".dot 1  2\n", 0, 7, {}},
};

class Hovers : public testing::TestWithParam<HoverCase> {};

TEST_P(Hovers, SayWhatTheWordIs) {
    const HoverCase& c = GetParam();
    Server s;
    s.initialize();
    s.open(c.script);
    const json h = asked(s, 2, "textDocument/hover", c.line, c.character);
    if (c.shown.empty()) {
        EXPECT_TRUE(h.is_null()) << h.dump();
        return;
    }
    // Stops here on anything but an object, since the const lookups below need their keys to
    // exist.
    ASSERT_TRUE(h.is_object());
    const std::string text = h["contents"]["value"];
    for (const std::string& shown : c.shown) EXPECT_NE(text.find(shown), std::string::npos) << text;
    // A hover that explained the right word but marked another line would pass the text checks
    // alone.
    EXPECT_EQ(h["range"]["start"]["line"], c.line);
}

INSTANTIATE_TEST_SUITE_P(Lsp, Hovers, testing::ValuesIn(HOVER_CASES), case_name<HoverCase>);

struct CompletionCase {
    const char* name;
    std::string line;   // the cursor at its end
    std::vector<std::string> first;   // the first labels offered
    size_t count;
    long replaced_from;   // where the offered text starts
};

// The offers are not narrowed by what is typed: ".co" still gets all 25 commands and ".color l"
// all 16 colours, leaving the choice to the client. replaced_from is the start of the word at the
// cursor: 7 for the "l" of ".color l", and 9, the cursor itself, for ".CGATEXT," where no word has
// begun. It plays no part where count is 0.
const CompletionCase COMPLETION_CASES[] = {
    {"commands", ".co", {".init", ".dot", ".line"}, 25, 0},
    {"colours", ".color l", {"BLACK", "BLUE"}, 16, 7},
    {"background_colours", ".backdrop ", {"BLACK", "BLUE"}, 16, 10},
    {"adapters", ".require ", {"cga", "ega", "vga"}, 8, 9},
    {"trace", ".trace o", {"ON", "OFF"}, 2, 7},
    {"cgatext", ".CGATEXT,", {"ON", "OFF"}, 2, 9},
    {"numbers", ".circle 1", {}, 0, 0},
    {"second_colour", ".color red ", {}, 0, 0},
    {"no_dot", "co", {}, 0, 0},
};

class Completions : public testing::TestWithParam<CompletionCase> {};

TEST_P(Completions, OfferWhatFits) {
    const CompletionCase& c = GetParam();
    Server s;
    s.initialize();
    s.open(c.line + "\n");
    const json items = asked(s, 2, "textDocument/completion", 0, static_cast<long>(c.line.size()))["items"];
    // The size is settled before items are indexed. A result of null counts as no items too.
    ASSERT_EQ(items.size(), c.count) << items.dump();
    for (size_t i = 0; i < c.first.size(); i++) EXPECT_EQ(items[i]["label"], c.first[i]);
    for (const json& item : items) {
        EXPECT_EQ(item["textEdit"]["range"]["start"]["character"], c.replaced_from);
        // The replaced range must reach the cursor; if it ended earlier, the letters already typed
        // would remain behind the inserted text.
        EXPECT_EQ(item["textEdit"]["range"]["end"]["character"], c.line.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Lsp, Completions, testing::ValuesIn(COMPLETION_CASES), case_name<CompletionCase>);

struct SignatureCase {
    const char* name;
    std::string script;
    long line, character;
    std::string label;    // empty: no signature help
    std::string active;   // the parameter being typed; empty past the last
};

// The parameter follows from the words before the cursor: ".ellipse 10 2 " has two finished
// arguments, so the third, rotation, is next. A list repeats x and y and carries on over lines, so
// the 4 on the second line of .wave is its fourth number, a y. With the cursor still on the
// command word there is no help yet.
const SignatureCase SIGNATURE_CASES[] = {
    {"optional_parameter", ".ellipse 10 2 ", 0, 14, ".ellipse axis ratio [rotation step x y]", "rotation"},
    {"within_a_token", ".ellipse 10 2", 0, 10, ".ellipse axis ratio [rotation step x y]", "axis"},
    {"list", ".polygon 1 2 3", 0, 14, ".polygon x y x y ...", "x"},
    {"list_going_on", ".wave 1 2 3\n4", 1, 1, ".wave x y x y ...", "y"},
    {"text_takes_the_rest", ".text 1 2 hello, world", 0, 20, ".text row column text", "text"},
    {"past_the_last", ".dot 1 2 3", 0, 10, ".dot x y", ""},
    {"on_the_word", ".ellipse", 0, 8, "", ""},
    {"unknown_command", ".ellipsis 1", 0, 11, "", ""},
};

class Signatures : public testing::TestWithParam<SignatureCase> {};

TEST_P(Signatures, NameTheParameterBeingTyped) {
    const SignatureCase& c = GetParam();
    Server s;
    s.initialize();
    s.open(c.script + "\n");
    const json h = asked(s, 2, "textDocument/signatureHelp", c.line, c.character);
    if (c.label.empty()) {
        EXPECT_TRUE(h.is_null()) << h.dump();
        return;
    }
    ASSERT_TRUE(h.is_object()) << h.dump();
    const json& sig = h["signatures"][0];
    EXPECT_EQ(sig["label"], c.label);
    const size_t active = h["activeParameter"];
    const std::string label = sig["label"];
    if (c.active.empty()) {
        // An index equal to the number of parameters is out of range on purpose, so that the
        // client highlights none.
        EXPECT_EQ(active, sig["parameters"].size());
    } else {
        ASSERT_LT(active, sig["parameters"].size());
        const json& range = sig["parameters"][active]["label"];
        // A parameter's label is a pair of offsets into the signature's label, the end exclusive.
        // For .ellipse, rotation is [21, 29), so substr takes 8 characters from 21. Comparing the
        // text rather than the index keeps the table readable, though it does not tell the first x
        // of a list from the second.
        EXPECT_EQ(label.substr(range[0], range[1].get<size_t>() - range[0].get<size_t>()), c.active);
    }
}

INSTANTIATE_TEST_SUITE_P(Lsp, Signatures, testing::ValuesIn(SIGNATURE_CASES), case_name<SignatureCase>);

TEST(Lsp, TheClientsSettingsChangeTheChecks) {
    Server s;
    s.initialize();
    s.open(".require ega\n");
    EXPECT_EQ(listed(s.diagnostics(1)), std::vector<std::string>{"0:9-0:12 2 '.require' names another display: the run ends"});
    s.send(notification("workspace/didChangeConfiguration", {{"settings", {{"zyp", {{"adapter", "ega"}, {"monitor", "color"}}}}}}));
    // The text has not changed, so its version is still 1. The first publication is already out of
    // the queue, so this waits for the one that the new settings bring about.
    EXPECT_EQ(listed(s.diagnostics(1)), std::vector<std::string>{});
}

TEST(Lsp, WarningsPastTheMostAreCounted) {
    Server s;
    s.initialize();
    std::string script;
    for (int i = 0; i < 1500; i++) script += ".x\n";
    s.open(script);
    const json d = s.diagnostics(1);
    ASSERT_EQ(d.size(), 1001u);
    EXPECT_EQ(d[999]["range"]["start"]["line"], 999);
    EXPECT_EQ(d[1000]["message"], "500 more warnings after this line");
    EXPECT_EQ(d[1000]["range"]["start"]["line"], 999);
}

// Each bad message is answered (or, a notification, dropped) and the server goes on: the
// request after it is answered.
struct BadInput {
    const char* name;
    std::string bytes;
    int error;            // the code of the error answered, 0 for none
    // Kept apart from bytes so that the table need not hold a string of 70 MB.
    size_t blanks = 0;    // blanks sent after the bytes, a megabyte at a time
};

// The codes are JSON-RPC's: -32700 unreadable, -32600 not a valid request, -32601 unknown method.
// In length_too_small dump() sorts the keys, so the 12 bytes taken as the body are {"id":7,"jso
// and do not parse.
const BadInput BAD_INPUTS[] = {
    {"not_json", framed("{\"jsonrpc\": \"2.0\", \"id\": 7, "), -32700},
    {"not_an_object", framed("[1, 2]"), -32600},
    {"id_an_object", framed(R"({"jsonrpc": "2.0", "id": {}, "method": "shutdown"})"), -32600},
    {"no_method", framed(R"({"jsonrpc": "2.0", "id": 7})"), -32600},
    {"unknown_method", framed(request(7, "textDocument/noSuchThing").dump()), -32601},
    {"again_initialize", framed(request(7, "initialize").dump()), -32600},
    {"bad_notification_params", framed(notification("textDocument/didOpen", {{"textDocument", 5}}).dump()), 0},
    {"change_to_unknown_document",
     framed(notification("textDocument/didChange", {{"textDocument", {{"uri", "file:///none"}}}, {"contentChanges", json::array()}}).dump()), 0},
    {"no_length", "Content-Type: text/plain\r\n\r\n", -32700},
    {"length_not_a_number", "Content-Length: many\r\n\r\n{}", -32700},
    {"absurd_length", "Content-Length: 99999999999999999999\r\n\r\n{}", -32700},
    {"noise", "hello there\r\n\r\n", -32700},
    // The header says less than the body has: the body is cut, and its rest is noise.
    {"length_too_small", "Content-Length: 12\r\n\r\n" + request(7, "shutdown").dump(), -32700},
    // The header says more than the body has: the next header shows where it ended.
    {"length_too_large", "Content-Length: 400\r\n\r\n" + request(7, "textDocument/noSuchThing").dump(), -32601},
    {"too_large_skipped", "Content-Length: 70000000\r\n\r\n", -32600, 70000000},
};

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreAnsweredAndTheServerGoesOn) {
    const BadInput& b = GetParam();
    Server s;
    s.initialize();
    s.write_raw(b.bytes);
    const std::string megabyte(1 << 20, ' ');
    // For 70000000 blanks this makes 66 writes of a full megabyte and a last one of 793984 bytes.
    for (size_t left = b.blanks; left;) {
        const size_t n = std::min(left, megabyte.size());
        s.write_raw(megabyte.substr(0, n));
        left -= n;
    }
    // Sent before the error is looked for, because in length_too_large it is this message's header
    // that shows where the bad body ended.
    s.send(request(2, "shutdown"));
    if (b.error) {
        // Matched by "error" and not by id, since several of these messages have no id that could
        // be read.
        const json e = s.next([](const json& m) { return m.contains("error"); });
        ASSERT_FALSE(e.is_null());
        EXPECT_EQ(e["error"]["code"], b.error) << e.dump();
    }
    const json shut = s.answer(2);
    ASSERT_FALSE(shut.is_null());
    EXPECT_TRUE(shut.contains("result"));
    s.send(notification("exit"));
    // 0 needs both the shutdown answered above and the exit: it shows that the bad input did not
    // upset the server's state.
    EXPECT_EQ(s.status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lsp, BadInputs, testing::ValuesIn(BAD_INPUTS), case_name<BadInput>);

TEST(Lsp, ABodyLongerThanItsHeaderSaidIsTakenWhenTheStreamGoesQuiet) {
    Server s;
    // Written by hand instead of through initialize(), and nothing is sent after it: with no next
    // header to mark the end of the body, the pause is the one sign that no more is coming.
    s.write_raw("Content-Length: 4000\r\n\r\n" + request(1, "initialize", {{"capabilities", json::object()}}).dump());
    EXPECT_TRUE(s.answer(1).contains("result"));
}

TEST(Lsp, AFloodOfChangesEndsCheckedAtTheLastVersion) {
    Server s;
    s.initialize();
    s.open("");
    std::string flood;
    constexpr int CHANGES = 2000;
    const json at_start = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}};
    // Each change inserts one line at the very start, so the text grows with every version and a
    // change lost or applied twice would alter the count at the end. Versions run from 2 because
    // open() used 1.
    for (int v = 2; v <= CHANGES; v++) {
        const json change = {{"range", at_start}, {"text", v % 4 ? ".dot 1 1\n" : ".oops\n"}};
        flood += framed(notification("textDocument/didChange", {{"textDocument", {{"uri", "file:///t.zyp"}, {"version", v}}},
                                                                 {"contentChanges", json::array({change})}})
                            .dump());
    }
    s.write_raw(flood);
    s.send(request(2, "shutdown"));
    // Taken before the diagnostics, which next() leaves in the queue. Versions in between may go
    // unchecked; the last may not.
    EXPECT_TRUE(s.answer(2).contains("result"));
    // Every fourth line added was .oops.
    const json d = s.diagnostics(CHANGES);
    ASSERT_FALSE(d.is_null());
    // The versions divisible by 4 from 4 to 2000 are 500, below the number at which warnings are
    // summed up instead of listed.
    EXPECT_EQ(d.size(), static_cast<size_t>(CHANGES / 4));
}

TEST(Lsp, ARunLongerThanTheTimeLimitIsCutWithANote) {
    Server s;
    s.initialize({{"timeLimit", 500}});
    // Some 10 s of drawing: each ellipse a polygon of 360 vertices, filled.
    std::string slow = ".foo\n";
    for (int i = 0; i < 100000; i++) slow += ".fellipse 900 0.7 30 1 500 300\n";
    s.open(slow);
    const json d = s.diagnostics(1);
    ASSERT_FALSE(d.is_null());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["message"], "unknown command");
    EXPECT_EQ(d[1]["severity"], 3);
    EXPECT_EQ(d[1]["message"], "not checked from here: the run took longer than 500 ms");
    EXPECT_EQ(d[1]["range"]["end"]["line"], 100000);
}

struct Ending {
    const char* name;
    std::vector<json> messages;
    bool close_input;
    int status;
};

// The status depends on whether shutdown came first, not on how the end came: exit and the end of
// the input both give 0 after it and 1 without it.
const Ending ENDINGS[] = {
    {"shutdown_then_exit", {request(2, "shutdown"), notification("exit")}, false, 0},
    {"exit_without_shutdown", {notification("exit")}, false, 1},
    {"input_ends", {}, true, 1},
    {"input_ends_after_shutdown", {request(2, "shutdown")}, true, 0},
};

class Endings : public testing::TestWithParam<Ending> {};

TEST_P(Endings, AsTheProtocolSays) {
    const Ending& e = GetParam();
    Server s;
    s.initialize();
    s.open(".dot 1 1\n");
    for (const json& m : e.messages) s.send(m);
    if (e.close_input) s.close_input();
    EXPECT_EQ(s.status(), e.status);
}

INSTANTIATE_TEST_SUITE_P(Lsp, Endings, testing::ValuesIn(ENDINGS), case_name<Ending>);

TEST(Lsp, RequestsBeforeInitializeAndAfterShutdownAreRefused) {
    Server s;
    s.send(request(1, "shutdown"));
    // The protocol's code for a server not yet initialized. The refused shutdown must not count as
    // one, or the initialize that follows would fail. That request uses id 1 again, which works
    // because this answer has already left the queue.
    EXPECT_EQ(s.answer(1)["error"]["code"], -32002);
    s.initialize();
    s.send(request(2, "shutdown"));
    EXPECT_TRUE(s.answer(2).contains("result"));
    s.send(request(3, "shutdown"));
    EXPECT_EQ(s.answer(3)["error"]["code"], -32600);
}

TEST(Lsp, RefusesScriptsAndOutputs) {
    for (const char* options : {"--lsp a.zyp", "--lsp --png=x.png", "--lsp --watch"}) {
        int status;
        // With an empty input, a server that started in spite of the options would end by itself
        // with status 1, so the test would fail on the 2 expected below instead of hanging.
        shell_output(std::string(ZYP_BINARY) + " " + options + " </dev/null 2>/dev/null", &status);
        EXPECT_EQ(status, 2) << options;
    }
}

}  // namespace
