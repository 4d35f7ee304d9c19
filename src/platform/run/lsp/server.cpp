// server.cpp: zyp --lsp: the protocol's messages read and answered on one thread, which
// never waits for anything but its descriptors; documents are checked in child processes.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "checks.h"
#include "convert.h"
#include "coord_reader.h"
#include "coords.h"
#include "documents.h"
#include "diagnostics.h"
#include "language.h"
#include "machine/adapters.h"
#include "machine/machine.h"
#include "run/settings.h"
#include "transport.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A check waits this long after the last change, but no longer than the most after the first.
constexpr milliseconds DEBOUNCE{150};
// Counted from the first change, so that steady typing cannot put a check off for ever.
constexpr milliseconds MOST_DELAY{1000};
constexpr milliseconds DEFAULT_TIME_LIMIT{2000};
// A hover waits this long at most for the run that finds a coordinate's pixel.
constexpr milliseconds HOVER_LIMIT{1000};
// A body whose header promised more is looked at again after the stream has been quiet so long.
constexpr milliseconds STALL{250};
// Input is left unread while this much output waits for the client to take it.
constexpr std::size_t OUTPUT_BACKLOG = std::size_t(16) << 20;

// JSON-RPC's error codes and the protocol's.
constexpr int PARSE_ERROR = -32700, INVALID_REQUEST = -32600, METHOD_NOT_FOUND = -32601, INVALID_PARAMS = -32602,
              SERVER_NOT_INITIALIZED = -32002;

// Thrown by on_request for a method it does not know. It is no json::exception, so on_message can
// tell METHOD_NOT_FOUND from INVALID_PARAMS.
struct NoMethod {};

// The first and last change of a document since its last check started. The check is due at the
// earlier of last + DEBOUNCE and first + MOST_DELAY: with changes at 0 and 950 ms that is 1000,
// not 1100.
struct Pending {
    Clock::time_point first, last;
};

// A hover on a coordinate, answered once a run of the lines before it has found its pixel.
struct PixelHover {
    json id;
    json hover;
    PixelQuestion question;
    // Taken when the run starts, so the answer names the adapter of that run even if the settings
    // change meanwhile.
    std::string adapter;
    long lines_before = 0;   // the lines the run must read to reach the hovered one
    Check probe;
};

// All the state of one session, used by one thread and so without locks. At most one check and one
// hover run are under way at a time; serve polls their descriptors and deadlines beside the
// client's input and output.
class Server {
public:
    Server(const PcSettings& settings, pc_program program, pc_program reset)
        : defaults(settings), program(program), reset(reset) {}
    int serve();

private:
    void on_framed(Framed& f);
    void on_message(const json& message);
    json on_request(const std::string& method, const json& params);
    void on_notification(const std::string& method, const json& params);
    void reply(const json& id, json result);
    void reply_error(const json& id, int code, const std::string& text);
    void notify(const std::string& method, json params);
    void log(const std::string& text);
    void take_settings(const json& options);
    PcSettings settings_of(const Document& d, std::vector<std::string>* refused = nullptr) const;
    void check_later(const std::string& uri, bool now);
    void start_due_check(Clock::time_point now);
    void finish_check();
    void publish(const std::string& uri, json diagnostics);
    json hover(const json& id, const json& params);
    void answer_hover();
    Clock::time_point next_wake(Clock::time_point now) const;

    PcSettings defaults;
    pc_program program, reset;
    MessageReader reader;
    // Writes to standard output, which carries only protocol messages; anything else printed there
    // would break the client's framing, so log prints on standard error.
    MessageWriter writer{1};
    Documents documents;
    // By URI, the documents waiting for a check. An entry goes when its check is started or its
    // document is closed.
    std::map<std::string, Pending> due;
    Check check;
    // True from a successful check.start until the result is taken or the check abandoned;
    // checked_uri and checked_version mean something only while it is true or in finish_check.
    bool checking = false;
    std::unique_ptr<PixelHover> pixel_hover;
    std::string checked_uri;
    int64_t checked_version = 0;
    std::vector<std::string> hash_bang_warnings;   // of the document checked
    milliseconds time_limit = DEFAULT_TIME_LIMIT;
    // The client's settings, as names; empty: not given.
    std::string client_adapter, client_monitor;
    int client_memory = 0;
    bool initialized = false, shut_down = false, exiting = false;
};

// Bytes that are not UTF-8 are replaced in the output. With the default handler dump would throw
// on them, and text from a document can reach a result.
void Server::reply(const json& id, json result) {
    writer.send(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
}

// The id is null when the message was too broken to have a usable one.
void Server::reply_error(const json& id, int code, const std::string& text) {
    writer.send(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
}

void Server::notify(const std::string& method, json params) {
    writer.send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
}

// Said to the client's log (type 3: information) and on standard error, which clients keep.
void Server::log(const std::string& text) {
    std::fprintf(stderr, "zyp --lsp: %s\n", text.c_str());
    notify("window/logMessage", {{"type", 3}, {"message", text}});
}

// The client's settings, from initializationOptions or workspace/didChangeConfiguration,
// at the top or under "zyp".
void Server::take_settings(const json& options) {
    // Null or any other non-object leaves the settings as they are, without an error.
    if (!options.is_object()) return;
    const json& o = options.contains("zyp") && options["zyp"].is_object() ? options["zyp"] : options;
    int16_t code;
    // Each setting is taken on its own: one that is absent, of another type or unknown keeps its
    // earlier value.
    if (auto a = o.find("adapter"); a != o.end() && a->is_string()) {
        if (adapter_code_of(a->get_ref<const std::string&>().c_str(), &code))
            client_adapter = *a;
        else
            log("unknown adapter '" + a->get<std::string>() + "' in the settings");
    }
    if (auto m = o.find("monitor"); m != o.end() && m->is_string()) {
        if (monitor_code_of(m->get_ref<const std::string&>().c_str(), &code))
            client_monitor = *m;
        else
            log("unknown monitor '" + m->get<std::string>() + "' in the settings");
    }
    if (auto k = o.find("memory"); k != o.end() && k->is_number_integer()) {
        if (*k == 64 || *k == 256)
            client_memory = *k;
        else
            log("video memory in the settings is 64 or 256");
    }
    // A limit outside 50 to 60000 ms is passed over without a log line, and the earlier limit
    // stays.
    if (auto t = o.find("timeLimit"); t != o.end() && t->is_number_integer() && *t >= 50 && *t <= 60000)
        time_limit = milliseconds(t->get<int>());
}

// The document's run: its #! line, then the client's settings, then the command line's; the
// warnings of the #! line go to refused.
PcSettings Server::settings_of(const Document& d, std::vector<std::string>* refused) const {
    // Later assignments win, so the weakest source comes first and the #! line is applied last.
    PcSettings s = defaults;
    int16_t code;
    if (!client_adapter.empty() && adapter_code_of(client_adapter.c_str(), &code)) {
        s.adapter = code;
        s.adapter_name = client_adapter;
        // The adapter brings its usual monitor, overriding the command line's. This must come
        // before the client's own monitor is applied, or that choice would be lost.
        s.monitor = adapter_usual_monitor(code);
    }
    if (!client_monitor.empty() && monitor_code_of(client_monitor.c_str(), &code)) s.monitor = code;
    if (client_memory) s.memory_kb = static_cast<int16_t>(client_memory);
    std::vector<std::string> ignored;
    pc_apply_hash_bang_line(d.text.data(), d.text.size(), &s, refused ? refused : &ignored);
    return s;
}

void Server::check_later(const std::string& uri, bool now) {
    const Clock::time_point t = Clock::now();
    // A document already waiting keeps its first time; only last moves with each further change.
    auto [it, fresh] = due.try_emplace(uri, Pending{t, t});
    if (!fresh) it->second.last = t;
    // Both times are set back by 1000 ms, so the debounce ended 850 ms ago and the check can start
    // in this pass of serve, if no other is running.
    if (now) it->second.first = it->second.last = t - MOST_DELAY;
    // A run of the text before this change says nothing any more.
    if (checking && checked_uri == uri) {
        check.abandon();
        checking = false;
    }
}

// Starts at most one check, for the first due document in URI order. The others stay in due until
// a later call finds no check running.
void Server::start_due_check(Clock::time_point now) {
    if (checking) return;
    for (auto it = due.begin(); it != due.end(); ++it) {
        const Pending& p = it->second;
        if (now < p.last + DEBOUNCE && now < p.first + MOST_DELAY) continue;
        // Copied, because erasing the entry destroys the key it->first refers to.
        const std::string uri = it->first;
        due.erase(it);
        const Document* d = documents.find(uri);
        if (!d) return;
        std::string error;
        hash_bang_warnings.clear();
        // The entry is already gone from due, so a check that cannot start is logged once and not
        // tried again until the document is next marked for checking.
        if (!check.start(d->text, settings_of(*d, &hash_bang_warnings), program, reset, time_limit, &error)) {
            log("cannot check " + uri + ": " + error);
            return;
        }
        checking = true;
        checked_uri = uri;
        checked_version = d->version;
        return;
    }
}

void Server::finish_check() {
    checking = false;
    const Document* d = documents.find(checked_uri);
    // A result for a closed document or another version is dropped, since its positions would not
    // fit the text the client shows.
    if (!d || d->version != checked_version) return;
    publish(checked_uri, diagnostics_of(d->text, hash_bang_warnings, check.outcome(), time_limit));
}

// Replaces all the diagnostics the client shows for the document, so an empty array clears them.
// The version is sent only while the document is open.
void Server::publish(const std::string& uri, json diagnostics) {
    json params{{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    if (const Document* d = documents.find(uri)) params["version"] = d->version;
    notify("textDocument/publishDiagnostics", std::move(params));
}

// Returns the result or throws. A missing or wrongly typed parameter throws a json::exception from
// at or get, which on_message turns into an error reply.
json Server::on_request(const std::string& method, const json& params) {
    if (method == "initialize") {
        initialized = true;
        if (params.contains("initializationOptions")) take_settings(params["initializationOptions"]);
        // Change 2 asks for incremental sync: the client sends edited ranges, which
        // Documents::change applies in order.
        return {{"capabilities",
                 {{"textDocumentSync", {{"openClose", true}, {"change", 2}}},
                  {"hoverProvider", true},
                  {"completionProvider", {{"triggerCharacters", {"."}}}},
                  {"signatureHelpProvider", {{"triggerCharacters", {" ", ","}}, {"retriggerCharacters", {" ", ","}}}}}},
                {"serverInfo", {{"name", "zyp"}, {"version", ZYP_VERSION}}}};
    }
    if (method == "shutdown") {
        shut_down = true;
        return nullptr;
    }
    if (method == "textDocument/completion" || method == "textDocument/signatureHelp") {
        const Document* d = documents.find(params.at("textDocument").at("uri").get<std::string>());
        if (!d) return nullptr;
        const json& p = params.at("position");
        // The place only views the document's text, so it must not outlive the next change or
        // close; here it is used up before another message is handled.
        const TextPlace place{d->text, p.at("line").get<long>(), p.at("character").get<long>()};
        return method == "textDocument/completion" ? completion_at(place) : signature_help_at(place);
    }
    throw NoMethod{};
}

// The hover's answer, or null when it waits for the run that finds a coordinate's pixel.
json Server::hover(const json& id, const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Document* d = documents.find(uri);
    if (!d) return json();
    const json& p = params.at("position");
    const TextPlace place{d->text, p.at("line").get<long>(), p.at("character").get<long>()};
    PixelQuestion question;
    json h = hover_at(place, &question);
    if (!question.asked) return h;
    // A hover still waiting is answered as it stands: the newer one is what the user looks at.
    if (pixel_hover) answer_hover();
    auto ask = std::make_unique<PixelHover>();
    ask->id = id;
    ask->hover = std::move(h);
    ask->question = question;
    const PcSettings settings = settings_of(*d);
    ask->adapter = adapter_name_of(settings.adapter);
    // The lines before the hovered one are run, and the scales they leave asked. A comment
    // after them is read only when the run gets that far.
    const std::size_t line_start = document_offset(d->text, place.line, 0);
    // Everything before the hovered line, or the whole text when the line is past the end.
    std::string before(d->text.data(), line_start);
    // Only a text whose last line has no newline, hovered past its end, needs this; otherwise the
    // added comment would join that last line.
    if (!before.empty() && before.back() != '\n') before += '\n';
    ask->lines_before = static_cast<long>(std::count(before.begin(), before.end(), '\n'));
    before += "#\n";
    const PixelQuestion q = question;
    // The question is captured by value, so the function needs nothing from this call when it runs
    // after the program.
    const AfterRun pixel = [q]() {
        // The token is converted as its command would convert it, to 16 bits, before scaling; a
        // list and a plain number use different readers.
        const int16_t value = q.in_list ? parse_coordinate(q.token.c_str()) : zyp_atoi(q.token.c_str());
        const int16_t pixel = q.axis == REFERENCE_X ? scale_x(value) : scale_y(value);
        const Snapshot* screen = machine_capture();
        char answer[64];
        // Four numbers in the order answer_hover scans them; change both together. Without a
        // screen the size is 0 x 0, which hover_with_pixel words as no graphics mode.
        std::snprintf(answer, sizeof answer, "%d %d %d %d", value, pixel, screen ? screen->width : 0,
                      screen ? screen->height : 0);
        return std::string(answer);
    };
    std::string error;
    // If the run cannot start, the hover is returned without its pixel. pixel_hover is still
    // empty, so on_message replies at once.
    if (!ask->probe.start(before, settings, program, reset, HOVER_LIMIT, &error, pixel)) {
        log("cannot run for a hover: " + error);
        return ask->hover;
    }
    // Set only once the run has started: from here answer_hover owes the client the reply, and the
    // null returned tells on_message not to send one.
    pixel_hover = std::move(ask);
    return json();
}

// Sends the one reply a waiting hover is owed, whether its run finished, ran out of time or was
// overtaken by a newer hover.
void Server::answer_hover() {
    // Moved out first, which leaves the slot empty for the next hover; the run's state lives on in
    // h until the reply is sent.
    std::unique_ptr<PixelHover> h = std::move(pixel_hover);
    const CheckOutcome& o = h->probe.outcome();
    PixelAnswer a;
    // With no answer, or one from a run that was cut, the hover text goes out as hover_at made it.
    if (!o.answer.empty() && !o.cut) {
        std::sscanf(o.answer.c_str(), "%d %d %d %d", &a.value, &a.pixel, &a.width, &a.height);
        a.reached = o.last_line > h->lines_before;
        hover_with_pixel(&h->hover, h->question, a, h->adapter.c_str());
    }
    h->probe.abandon();
    reply(h->id, std::move(h->hover));
}

// A notification gets no reply, so failures go to the log. Exit is handled before the state is
// tested, and so works before initialize and after shutdown.
void Server::on_notification(const std::string& method, const json& params) {
    if (method == "exit") {
        exiting = true;
        return;
    }
    if (!initialized || shut_down) return;   // dropped, as the protocol says
    std::string error;
    if (method == "textDocument/didOpen") {
        const json& td = params.at("textDocument");
        const std::string uri = td.at("uri").get<std::string>();
        if (!documents.open(uri, td.value("version", int64_t(0)), td.at("text").get<std::string>(), &error)) {
            log(uri + ": " + error);
            // The document is not checked, so marks the client may still show for it are cleared.
            publish(uri, json::array());
            return;
        }
        check_later(uri, true);
    } else if (method == "textDocument/didChange") {
        const json& td = params.at("textDocument");
        const std::string uri = td.at("uri").get<std::string>();
        if (!documents.change(uri, td.value("version", int64_t(0)), params.at("contentChanges"), &error)) {
            log(uri + ": " + error);
            // Only when the failed change left no document are its waiting check and its marks
            // dropped. A check already running for it is ignored by finish_check, which finds no
            // document.
            if (!documents.find(uri)) due.erase(uri), publish(uri, json::array());
            return;
        }
        check_later(uri, false);
    } else if (method == "textDocument/didClose") {
        const std::string uri = params.at("textDocument").at("uri").get<std::string>();
        // The check is abandoned and the document closed before the empty diagnostics go out, so
        // no late result can put marks back on a closed document.
        if (checking && checked_uri == uri) check.abandon(), checking = false;
        due.erase(uri);
        documents.close(uri);
        publish(uri, json::array());
    } else if (method == "workspace/didChangeConfiguration") {
        if (params.contains("settings")) take_settings(params["settings"]);
        // New settings can alter any document's result, so each open one is checked again without
        // the debounce, one after another.
        for (const auto& [uri, d] : documents.all()) check_later(uri, true);
    }
}

// Sorts a message into request, notification or answer and sees that each request gets one reply.
// The id is read first, so that later errors can carry it.
void Server::on_message(const json& m) {
    if (!m.is_object()) return reply_error(nullptr, INVALID_REQUEST, "a message is a JSON object");
    const auto id_at = m.find("id");
    const bool request = id_at != m.end();
    const json id = request ? *id_at : json();
    // A null or fractional id is refused too; only the absence of the member makes a notification.
    if (request && !id.is_string() && !id.is_number_integer())
        return reply_error(nullptr, INVALID_REQUEST, "an id is a number or a string");
    const auto method_at = m.find("method");
    if (method_at == m.end() || !method_at->is_string()) {
        if (m.contains("result") || m.contains("error")) return;   // an answer: the server asks nothing
        return reply_error(id, INVALID_REQUEST, "a request names its method");
    }
    const std::string& method = method_at->get_ref<const std::string&>();
    static const json NO_PARAMS = json::object();
    const auto params_at = m.find("params");
    // Missing params read as an empty object, so a method that needs some fails in at with a
    // json::exception, like any other bad parameter.
    const json& params = params_at == m.end() ? NO_PARAMS : *params_at;
    if (!request) {
        try {
            on_notification(method, params);
        } catch (const json::exception& e) {
            log(method + ": " + e.what());
        }
        return;
    }
    if (shut_down) return reply_error(id, INVALID_REQUEST, "the server is shut down");
    if (!initialized && method != "initialize")
        return reply_error(id, SERVER_NOT_INITIALIZED, "the server is not initialized");
    if (initialized && method == "initialize") return reply_error(id, INVALID_REQUEST, "already initialized");
    try {
        if (method == "textDocument/hover") {
            json h = hover(id, params);
            // A null hover is held back only if this very request is the one waiting. If hover 7
            // waits for its run and hover 8 finds nothing, 8 gets null now and 7 is answered
            // later.
            if (!h.is_null() || !pixel_hover || pixel_hover->id != id) reply(id, std::move(h));
            return;
        }
        // on_request is evaluated before anything is sent, so when it throws the client gets the
        // error reply alone.
        reply(id, on_request(method, params));
    } catch (const json::exception& e) {
        reply_error(id, INVALID_PARAMS, e.what());
    } catch (const NoMethod&) {
        reply_error(id, METHOD_NOT_FOUND, "no method " + method);
    }
}

void Server::on_framed(Framed& f) {
    switch (f.kind) {
    case Framed::MESSAGE: {
        // Parsed without exceptions: bad JSON gives a discarded value. Its id cannot be known, so
        // the error carries null.
        json m = json::parse(f.body, nullptr, false);
        if (m.is_discarded()) return reply_error(nullptr, PARSE_ERROR, "a message that is not JSON");
        on_message(m);
        return;
    }
    case Framed::BAD_HEADER: return reply_error(nullptr, PARSE_ERROR, f.body);
    case Framed::TOO_LARGE: return reply_error(nullptr, INVALID_REQUEST, f.body + " is too large, skipped");
    }
}

// The earliest moment serve has work without input, at most an hour away. The due times must be
// reckoned as in start_due_check, or serve would wake too early and spin, or too late.
Clock::time_point Server::next_wake(Clock::time_point now) const {
    Clock::time_point wake = now + std::chrono::hours(1);
    if (pixel_hover) wake = std::min(wake, pixel_hover->probe.deadline());
    // Waiting documents are left out while a check runs, because none can start; an overdue one
    // would make poll return at once again and again.
    if (checking) wake = std::min(wake, check.deadline());
    else
        for (const auto& [uri, p] : due) wake = std::min(wake, std::min(p.last + DEBOUNCE, p.first + MOST_DELAY));
    return wake;
}

int Server::serve() {
    // The flags belong to the open file, which other processes may share, so they are kept and put
    // back at the end.
    const int out_flags = fcntl(1, F_GETFL);
    fcntl(1, F_SETFL, out_flags | O_NONBLOCK);
    bool input_open = true;
    Clock::time_point last_input = Clock::now();
    std::vector<Framed> framed;
    char buffer[1 << 16];
    while (!exiting) {
        Clock::time_point now = Clock::now();
        Clock::time_point wake = next_wake(now);
        // Part of a message is held, so the loop must wake to notice that the rest is not coming.
        if (input_open && reader.holding()) wake = std::min(wake, last_input + STALL);
        // The cast drops fractions: 0.4 ms would become a timeout of 0 and the loop would spin
        // until the deadline. One more millisecond makes it 1, and the cap keeps the value within
        // an int.
        const int timeout = wake <= now ? 0 : static_cast<int>(std::min<long long>(
            std::chrono::duration_cast<milliseconds>(wake - now).count() + 1, 3600000));
        pollfd fds[4];
        nfds_t n = 0;
        const bool reading = input_open && writer.pending() < OUTPUT_BACKLOG;
        // poll skips an entry whose descriptor is -1 and gives it no events, so the four keep
        // fixed places in fds whatever is active.
        fds[n++] = {reading ? 0 : -1, POLLIN, 0};
        fds[n++] = {writer.pending() ? 1 : -1, POLLOUT, 0};
        fds[n++] = {checking ? check.fd() : -1, POLLIN, 0};
        fds[n++] = {pixel_hover ? pixel_hover->probe.fd() : -1, POLLIN, 0};
        // An interrupted poll goes on as a pass without events, as every revents was set to 0
        // above; deadlines are still looked at.
        if (poll(fds, n, timeout) < 0 && errno != EINTR) break;
        now = Clock::now();
        if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            if (!writer.flush()) break;   // the client has gone
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = read(0, buffer, sizeof buffer);
            if (got > 0) {
                last_input = now;
                reader.feed(buffer, static_cast<std::size_t>(got), &framed);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The end of input does not stop the pass: messages already framed are handled
                // below before the loop is left.
                input_open = false;
                reader.stalled(&framed);
            }
        } else if (input_open && reader.holding() && now >= last_input + STALL) {
            reader.stalled(&framed);
            // Starts the quiet time anew; otherwise a reader still holding bytes would be due at
            // once and poll would not wait.
            last_input = now;
        }
        bool large = false;
        for (Framed& f : framed) {
            large |= f.body.size() > (std::size_t(1) << 20);
            on_framed(f);
            // Messages after exit are not handled, even if they came in the same read.
            if (exiting) break;
        }
        framed.clear();
        // A large document's message and its parse leave free memory the process holds on to.
        if (large) malloc_trim(0);
        // checking is tested again because a message just handled may have abandoned the check
        // that was polled. Checks start only at the end of a pass, so these events cannot belong
        // to a newer one.
        if (checking && (fds[2].revents || now >= check.deadline())) {
            // Output is read before the deadline is considered, so a run that has just finished is
            // reported as finished, not as out of time.
            if (check.read_ready()) finish_check();
            else if (now >= check.deadline() && check.time_is_up()) check.on_time();
        }
        // A hover's run that has not answered in time leaves the pixel out.
        if (pixel_hover && (fds[3].revents || now >= pixel_hover->probe.deadline()))
            if (pixel_hover->probe.read_ready() || (now >= pixel_hover->probe.deadline() && pixel_hover->probe.time_is_up()))
                answer_hover();
        // After the results, so that a check finished in this pass makes room for the next without
        // another wait.
        start_due_check(now);
        // Replies go out now rather than after another poll; what the pipe does not take waits for
        // POLLOUT.
        if (writer.pending() && !writer.flush()) break;
        // Without the client, the rest is for nobody.
        if (!input_open) break;
    }
    check.abandon();
    // What is still queued is handed over while the client takes it.
    while (writer.pending()) {
        // Each wait is at most a second, so a client that has stopped reading cannot keep the
        // process alive.
        pollfd p{1, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0 || !writer.flush()) break;
    }
    fcntl(1, F_SETFL, out_flags);
    // The exit notification: 0 after a shutdown request, 1 otherwise; the input's end the same.
    return shut_down ? 0 : 1;
}

}  // namespace

// Runs the whole session and returns the exit status. The C linkage and default visibility let it
// be found by its plain name; settings must not be null, and the server keeps its own copy.
extern "C" [[gnu::visibility("default")]] int zyp_module_lsp_serve(const PcSettings* settings, pc_program program,
                                                                 pc_program reset) {
    Server server(*settings, program, reset);
    return server.serve();
}
