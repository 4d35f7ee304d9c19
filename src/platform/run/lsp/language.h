// language.h: what the editor is told about the word under its cursor (hover), what it may
// type there (completion) and which parameter it is typing (signature help), all from the
// language's one reference (core/reference.h).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "reference.h"

// A position in a document, as the protocol gives it.
struct TextPlace {
    std::string_view text;
    long line, character;   // 0-based; character in UTF-16 units
};

// A number the run turns into a device pixel: the hover asks a run for it.
struct PixelQuestion {
    bool asked = false;
    ReferenceAxis axis = REFERENCE_UNSCALED;
    bool in_list = false;   // converted as a coordinate list takes it
    std::string token;
};

// The hover at the place, or null; question is filled when a coordinate is hovered, whose
// pixel hover_with_pixel adds once a run has given it.
nlohmann::json hover_at(const TextPlace& place, PixelQuestion* question);
// The pixel: the value the token stands for and the device pixel it becomes on a screen of
// width x height (0 x 0: the run set no graphics mode; reached false: it ended before).
struct PixelAnswer {
    bool reached = false;
    int value = 0, pixel = 0, width = 0, height = 0;
};
void hover_with_pixel(nlohmann::json* hover, const PixelQuestion& question, const PixelAnswer& answer,
                      const char* adapter);

nlohmann::json completion_at(const TextPlace& place);
nlohmann::json signature_help_at(const TextPlace& place);
