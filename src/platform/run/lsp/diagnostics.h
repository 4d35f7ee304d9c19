// diagnostics.h: a check's outcome as the protocol's diagnostics of the document.
#pragma once

#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "checks.h"

// The warnings with their ranges on the marked words; a hint over the lines after the run's
// end, a note where the time limit cut the run or the warnings are too many to list.
nlohmann::json diagnostics_of(std::string_view text, const CheckOutcome& outcome, std::chrono::milliseconds limit);
