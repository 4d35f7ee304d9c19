// documents.h: the editor's open documents, their edits, and positions in them as the
// protocol counts them (lines, and UTF-16 code units within a line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t LSP_MAX_DOCUMENT = std::size_t(64) << 20;    // bytes of one document
constexpr std::size_t LSP_MAX_DOCUMENTS_TOTAL = std::size_t(256) << 20;
constexpr std::size_t LSP_MAX_OPEN_DOCUMENTS = 256;

struct Document {
    std::string text;
    int64_t version = 0;
};

// The line's text without its line end (a CR before the newline included); empty past the end.
std::string_view document_line(std::string_view text, long line);
// The byte offset of a position; a line past the end is the end, a character past the line's
// end is its end, and one inside a character's UTF-16 pair is that character's start.
std::size_t document_offset(std::string_view text, long line, long character);
// The UTF-16 units of a line's first bytes, and the bytes of its first code points.
long utf16_units(std::string_view line, std::size_t bytes);
std::size_t code_point_bytes(std::string_view line, std::size_t code_points);

// The lines of a text: line_start(n) is where line n starts (0-based).
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    long lines() const { return static_cast<long>(starts.size()); }
    std::string_view line(long n) const;

private:
    std::string_view text;
    std::vector<uint32_t> starts;
};

class Documents {
public:
    // False with a reason when the document would be too large or too many are open.
    bool open(const std::string& uri, int64_t version, std::string text, std::string* error);
    // One textDocument/didChange's contentChanges in order; false with a reason when a change
    // is malformed or the result too large (the document is then closed).
    bool change(const std::string& uri, int64_t version, const nlohmann::json& changes, std::string* error);
    void close(const std::string& uri);
    const Document* find(const std::string& uri) const;
    const std::map<std::string, Document>& all() const { return documents; }

private:
    std::map<std::string, Document> documents;
    std::size_t total = 0;
};
