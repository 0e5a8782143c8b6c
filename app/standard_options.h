// The options every Debian program answers, whatever else it takes: --help (or -h) prints
// the usage on standard output and --version prints "PROGRAM VERSION"; both end with status
// 0. No key or alias, built in or from a file, starts with '-' (flags/flag_rules.h), so
// these shadow no flag.
#pragma once

#include <optional>
#include <string_view>

inline constexpr std::string_view kHelpOptions[] = {"--help", "-h"};
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr int kExitAnswered = 0;

// The exit status after answering `argument` when it is one of the options above; nothing
// (and nothing printed) for any other argument.
std::optional<int> AnswerStandardOption(std::string_view argument, const char* program, void (*print_usage)());
