// settings.h: the command line into the settings of a run (PcSettings, pc_runner.h), and
// the names of the adapters and monitors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PcSettings;

// Parses argv into settings; on a bad option prints the message and usage to standard error
// and returns 2; --help, --commands and --version print and return 0; otherwise returns -1.
int pc_parse_settings(int argc, char** argv, PcSettings* settings);

// A script's #! line (its first n bytes) applied over settings as a run of that script takes
// it: the adapter (with its usual monitor unless the line names one), monitor, memory, tint
// and speaker; the warning of each word it may not set is appended to refused.
void pc_apply_hash_bang_line(const char* line, std::size_t n, PcSettings* settings, std::vector<std::string>* refused);

// The message and the usage lines on standard error; returns 2, the status of a bad usage.
int pc_bad_usage(const std::string& message);

// The phosphor of --tint by PcSettings::tint, in the order of PHOSPHORS (machine/machine.h).
const char* pc_tint_name(int tint);
