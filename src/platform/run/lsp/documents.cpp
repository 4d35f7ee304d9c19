// documents.cpp: the document store and the protocol's positions.
#include "documents.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace {

// The bytes a UTF-8 sequence starting with c takes (1 for a byte that starts none).
std::size_t sequence_length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

std::size_t line_start(std::string_view text, long line) {
    std::size_t at = 0;
    for (long n = 0; n < line; n++) {
        const void* nl = std::memchr(text.data() + at, '\n', text.size() - at);
        if (!nl) return text.size();
        at = static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) + 1;
    }
    return at;
}

// Cuts at the first newline, then drops one '\r' before it, so a CRLF ending counts in no column.
std::string_view without_end(std::string_view rest) {
    const std::size_t nl = rest.find('\n');
    if (nl != std::string_view::npos) rest = rest.substr(0, nl);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

}  // namespace

std::string_view document_line(std::string_view text, long line) {
    if (line < 0) return {};
    const std::size_t at = line_start(text, line);
    return at >= text.size() ? std::string_view() : without_end(text.substr(at));
}

// Turns a line and a UTF-16 column into a byte offset, clamped at both ends: a negative line gives
// 0, a line past the last gives the end of the text, and a column past the line stops before its
// line ending.
std::size_t document_offset(std::string_view text, long line, long character) {
    if (line < 0) return 0;
    const std::size_t start = line_start(text, line);
    if (start >= text.size()) return text.size();
    const std::string_view l = without_end(text.substr(start));
    std::size_t at = 0;
    for (long units = 0; at < l.size() && units < character;) {
        const std::size_t n = sequence_length(static_cast<unsigned char>(l[at]));
        const long u = n == 4 ? 2 : 1;
        // A column inside a surrogate pair stops before the character: with "a" and then a
        // four-byte character, column 2 gives byte 1 and column 3 gives byte 5.
        if (units + u > character) break;
        units += u, at += std::min(n, l.size() - at);
    }
    return start + at;
}

// Counts the UTF-16 units in the first bytes of a line. An offset inside a sequence counts the
// whole character.
long utf16_units(std::string_view line, std::size_t bytes) {
    long units = 0;
    for (std::size_t at = 0; at < bytes && at < line.size();) {
        const std::size_t n = sequence_length(static_cast<unsigned char>(line[at]));
        units += n == 4 ? 2 : 1;
        at += n;
    }
    return units;
}

// A sequence cut short by the end of the line is clamped, so the result can be used as an offset
// into the line.
std::size_t code_point_bytes(std::string_view line, std::size_t code_points) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < code_points && at < line.size(); k++)
        at += std::min(sequence_length(static_cast<unsigned char>(line[at])), line.size() - at);
    return at;
}

// Records each line's start once, so that line() need not scan from the top. "a\n" gives the
// starts 0 and 2: a final newline opens one more, empty line.
LineIndex::LineIndex(std::string_view text) : text(text) {
    starts.push_back(0);
    for (const char* p = text.data(), *end = p + text.size();;) {
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!nl) break;
        p = static_cast<const char*>(nl) + 1;
        starts.push_back(static_cast<uint32_t>(p - text.data()));
    }
}

std::string_view LineIndex::line(long n) const {
    if (n < 0 || n >= lines()) return {};
    return without_end(text.substr(starts[static_cast<std::size_t>(n)]));
}

// Closing first keeps a reopened document from counting twice in total; it also means that a
// refused text leaves the uri not open.
bool Documents::open(const std::string& uri, int64_t version, std::string text, std::string* error) {
    close(uri);
    if (text.size() > LSP_MAX_DOCUMENT || total + text.size() > LSP_MAX_DOCUMENTS_TOTAL) {
        *error = "too large to check (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    if (documents.size() >= LSP_MAX_OPEN_DOCUMENTS) {
        *error = "too many documents open";
        return false;
    }
    // Counted before the move below, which takes the text's contents away.
    total += text.size();
    documents[uri] = {std::move(text), version};
    return true;
}

// Applies the edits in order and in place, so each range is resolved against the text the edits
// before it left. A failure among them closes the document, since its text may be half changed;
// further changes are then refused until it is opened again.
bool Documents::change(const std::string& uri, int64_t version, const nlohmann::json& changes, std::string* error) {
    auto it = documents.find(uri);
    if (it == documents.end()) {
        *error = "a change to a document that is not open";
        return false;
    }
    if (!changes.is_array()) {
        *error = "contentChanges is not a list";
        return false;
    }
    std::string& text = it->second.text;
    const std::size_t before = text.size();
    bool ok = true;
    try {
        for (const nlohmann::json& c : changes) {
            const auto t = c.is_object() ? c.find("text") : c.end();
            if (t == c.end() || !t->is_string()) {
                *error = "a change without its text", ok = false;
                break;
            }
            const std::string& inserted = t->get_ref<const std::string&>();
            // Without a range the edit replaces the whole text.
            std::size_t from = 0, to = text.size();
            if (const auto range = c.find("range"); range != c.end()) {
                const nlohmann::json& s = range->at("start");
                const nlohmann::json& e = range->at("end");
                from = document_offset(text, s.at("line").get<long>(), s.at("character").get<long>());
                to = document_offset(text, e.at("line").get<long>(), e.at("character").get<long>());
                if (to < from) std::swap(from, to);
            }
            if (text.size() - (to - from) + inserted.size() > LSP_MAX_DOCUMENT) {
                *error = "grew too large to check", ok = false;
                break;
            }
            text.replace(from, to - from, inserted);
        }
    } catch (const nlohmann::json::exception&) {
        *error = "a change with a malformed range", ok = false;
    }
    // Settled after failures too, because close subtracts the current size: with total 500 and a
    // text grown from 100 to 130, total becomes 530 and closing leaves 400.
    total = total - before + text.size();
    if (!ok || total > LSP_MAX_DOCUMENTS_TOTAL) {
        // An edit that failed has already set its own message.
        if (ok) *error = "the documents grew too large to check";
        close(uri);
        return false;
    }
    it->second.version = version;
    return true;
}

// An unknown uri is ignored, which open relies on for a new document.
void Documents::close(const std::string& uri) {
    auto it = documents.find(uri);
    if (it == documents.end()) return;
    total -= it->second.text.size();
    documents.erase(it);
}

// Null when the document is not open; the pointer must not be kept past its closing or reopening.
const Document* Documents::find(const std::string& uri) const {
    auto it = documents.find(uri);
    return it == documents.end() ? nullptr : &it->second;
}
