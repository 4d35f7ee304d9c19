// transport.cpp: the base protocol's framing, with its faults met rather than trusted.
#include "transport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <strings.h>

namespace {

constexpr char LENGTH_FIELD[] = "content-length:";
constexpr std::size_t LENGTH_FIELD_SIZE = sizeof LENGTH_FIELD - 1;

// Where the field's name next starts at or after from, in any letter case; npos if nowhere.
std::size_t find_length_field(const std::string& s, std::size_t from) {
    for (std::size_t at = from; at + LENGTH_FIELD_SIZE <= s.size(); at++) {
        at = s.find_first_of("cC", at);
        if (at == std::string::npos || at + LENGTH_FIELD_SIZE > s.size()) return std::string::npos;
        if (strncasecmp(s.data() + at, LENGTH_FIELD, LENGTH_FIELD_SIZE) == 0) return at;
    }
    return std::string::npos;
}

}  // namespace

void MessageReader::feed(const char* data, std::size_t n, std::vector<Framed>* out) {
    while (n) {
        if (state == SKIP) {
            const std::size_t k = std::min(n, length);
            data += k, n -= k, length -= k;
            if (!length) state = HEADER;
            continue;
        }
        if (state == BODY) {
            const std::size_t k = std::min(n, length - held.size());
            held.append(data, k);
            data += k, n -= k;
            if (held.size() == length) {
                out->push_back({Framed::MESSAGE, std::move(held)});
                held.clear();
                state = HEADER;
            }
            continue;
        }
        // A header ends at its empty line: the bytes are taken up to there, at most.
        const std::size_t before = held.size();
        held.append(data, std::min(n, LSP_MAX_HEADER));
        const std::size_t end = held.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
        const std::size_t used = end == std::string::npos ? held.size() - before : end + 4 - before;
        data += used, n -= used;
        if (end != std::string::npos) {
            held.resize(end + 4);
            take_header(out);
        } else if (held.size() > LSP_MAX_HEADER) {
            // No header this long: what precedes the next field's name is noise.
            const std::size_t next = find_length_field(held, 1);
            out->push_back({Framed::BAD_HEADER, "a header without its end"});
            held.erase(0, next == std::string::npos ? held.size() - LENGTH_FIELD_SIZE : next);
        }
    }
}

void MessageReader::take_header(std::vector<Framed>* out) {
    // The last length field counts; noise before it (the tail of a body whose header said too
    // little) is a fault of its own.
    std::size_t field = std::string::npos;
    for (std::size_t at = find_length_field(held, 0); at != std::string::npos; at = find_length_field(held, at + 1))
        field = at;
    if (field == std::string::npos) {
        out->push_back({Framed::BAD_HEADER, "a header without Content-Length"});
        held.clear();
        return;
    }
    if (field && held[field - 1] != '\n' && held.find_first_not_of(" \t\r\n") < field)
        out->push_back({Framed::BAD_HEADER, "bytes before the header"});
    const char* p = held.c_str() + field + LENGTH_FIELD_SIZE;
    while (*p == ' ' || *p == '\t') p++;
    std::size_t value = 0;
    bool digits = false, too_long = false;
    for (; *p >= '0' && *p <= '9'; p++) {
        digits = true;
        value = value * 10 + static_cast<std::size_t>(*p - '0');
        if (value > LSP_MAX_LENGTH) too_long = true, value = LSP_MAX_LENGTH + 1;
    }
    while (*p == ' ' || *p == '\t') p++;
    held.clear();
    if (!digits || (*p != '\r' && *p != '\n') || too_long) {
        out->push_back({Framed::BAD_HEADER, "a Content-Length that is no length"});
        return;
    }
    length = value;
    if (length > LSP_MAX_MESSAGE) {
        out->push_back({Framed::TOO_LARGE, "a message of " + std::to_string(length) + " bytes"});
        state = SKIP;
    } else {
        state = length ? BODY : HEADER;
        if (!length) out->push_back({Framed::MESSAGE, ""});
    }
}

void MessageReader::stalled(std::vector<Framed>* out) {
    if (state == HEADER) {
        if (!held.empty() && find_length_field(held, 0) == std::string::npos) {
            out->push_back({Framed::BAD_HEADER, "text that is no message"});
            held.clear();
        }
        return;
    }
    if (state != BODY) return;
    // A message is an object: only a field after a '}' can start the next one, and a few such
    // places are tried, so a document full of the field's name costs no more.
    int tries = 0;
    for (std::size_t at = find_length_field(held, 0); at != std::string::npos && tries < 16;
         at = find_length_field(held, at + 1)) {
        const std::size_t last = held.find_last_not_of(" \t\r\n", at ? at - 1 : 0);
        if (!at || last == std::string::npos || held[last] != '}') continue;
        tries++;
        if (!nlohmann::json::accept(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(at))) continue;
        std::string rest = held.substr(at);
        held.resize(at);
        out->push_back({Framed::MESSAGE, std::move(held)});
        held.clear();
        state = HEADER;
        feed(rest.data(), rest.size(), out);
        return;
    }
    if (nlohmann::json::accept(held)) {
        out->push_back({Framed::MESSAGE, std::move(held)});
        held.clear();
        state = HEADER;
    }
}

void MessageWriter::send(const std::string& body) {
    if (sent && sent == queued.size()) queued.clear(), sent = 0;
    queued += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    queued += body;
}

bool MessageWriter::flush() {
    while (sent < queued.size()) {
        const ssize_t n = write(fd, queued.data() + sent, queued.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    // What was written is given back once it is a good part of what is held.
    if (sent == queued.size()) {
        queued.clear(), sent = 0;
        if (queued.capacity() > (std::size_t(1) << 20)) queued.shrink_to_fit();
    } else if (sent > (std::size_t(1) << 20)) {
        queued.erase(0, sent), sent = 0;
    }
    return true;
}
