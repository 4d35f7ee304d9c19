// settings.h: the command line into the settings of a run (PcSettings, pc_runner.h), and
// the names of the adapters and monitors.
#pragma once

#include <cstdint>
#include <string>

struct PcSettings;

// Parses argv into settings; on a bad option prints the message and usage to standard error
// and returns 2; --help, --commands and --version print and return 0; otherwise returns -1.
int pc_parse_settings(int argc, char** argv, PcSettings* settings);

// The message and the usage lines on standard error; returns 2, the status of a bad usage.
int pc_bad_usage(const std::string& message);

const char* pc_adapter_name(int16_t code);
const char* pc_monitor_name(int16_t code);
// The phosphor of --tint by PcSettings::tint, in the order of PHOSPHORS (machine/machine.h).
const char* pc_tint_name(int tint);
// The monitor an adapter comes with when none is named.
int16_t pc_usual_monitor(int16_t adapter);
