// fuzz_lsp.cpp: libFuzzer target for what the language server reads: the bytes after the
// first, fed in pieces of the size the first byte says, go through the protocol's framing;
// each message that is a JSON object edits a document with its contentChanges and asks for a
// hover, completion and signature help at its position.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "documents.h"
#include "language.h"
#include "transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size) return 0;
    const size_t piece = data[0] % 64 + 1;
    MessageReader reader;
    std::vector<Framed> framed;
    for (size_t at = 1; at < size; at += piece) {
        reader.feed(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at), &framed);
        if (at % 7 == 1) reader.stalled(&framed);
    }
    reader.stalled(&framed);
    Documents documents;
    std::string error;
    for (const Framed& f : framed) {
        if (f.kind != Framed::MESSAGE) continue;
        const nlohmann::json m = nlohmann::json::parse(f.body, nullptr, false);
        if (!m.is_object()) continue;
        if (!documents.find("d")) documents.open("d", 0, ".polygon 1 2\n3 4\n.color red\n", &error);
        if (const auto changes = m.find("contentChanges"); changes != m.end()) documents.change("d", 1, *changes, &error);
        const Document* d = documents.find("d");
        const auto line = m.find("line"), character = m.find("character");
        if (!d || line == m.end() || character == m.end() || !line->is_number_integer() || !character->is_number_integer())
            continue;
        const TextPlace place{d->text, line->get<long>(), character->get<long>()};
        PixelQuestion question;
        hover_at(place, &question);
        completion_at(place);
        signature_help_at(place);
    }
    return 0;
}
