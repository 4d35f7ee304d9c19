// diagnostics.h: a check's outcome as the protocol's diagnostics of the document.
#pragma once

#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"

// The warnings of the #! line on it, those of the run on their marked words; a hint over the
// lines after the run's end, a note where the time limit cut the run or the warnings are too
// many to list.
nlohmann::json diagnostics_of(std::string_view text, const std::vector<std::string>& hash_bang_warnings,
                              const CheckOutcome& outcome, std::chrono::milliseconds limit);
