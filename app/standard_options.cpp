// --help, -h and --version for hoistmar and hoistmar-shot.
#include "app/standard_options.h"

#include <cstdio>

#include "app/version.h"

namespace {

bool IsHelpOption(std::string_view argument) {
    for (std::string_view option : kHelpOptions) {
        if (argument == option) return true;
    }
    return false;
}

}  // namespace

std::optional<int> AnswerStandardOption(std::string_view argument, const char* program, void (*print_usage)()) {
    if (IsHelpOption(argument)) {
        print_usage();
        return kExitAnswered;
    }
    if (argument == kVersionOption) {
        std::printf("%s %s\n", program, kVersion);
        return kExitAnswered;
    }
    return std::nullopt;
}
