// HOISTMAR: shows one pride flag full screen, pages through all of them, or lists them.
//
//   hoistmar <flag>       the flag, until any key        status 0
//   hoistmar slideshow    every flag with its title       status 0
//   hoistmar list         the catalogue on standard output status 2
//   anything else         usage and, for a name, "not found" status 2
#include <cstdio>
#include <string_view>

#include "app/flag_table.h"
#include "app/usage.h"
#include "app/viewer.h"
#include "flags/flags.h"

namespace {

constexpr int kExitShown = 0;
constexpr int kExitUsage = 2;

bool IsSlideshowKeyword(const char* argument) {
    for (std::string_view keyword : kSlideshowKeywords) {
        if (EqualIgnoringAsciiCase(argument, keyword)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        DisplayUsage();
        return kExitUsage;
    }
    const char* argument = argv[1];
    if (const Flag* flag = FindFlag(argument)) return ShowSingleFlag(flag);
    if (EqualIgnoringAsciiCase(argument, kListKeyword)) {
        DisplayFlags();
        return kExitUsage;
    }
    if (!IsSlideshowKeyword(argument)) {
        DisplayUsage();
        std::printf("\nFlag \"%s\" not found.\n", argument);
        return kExitUsage;
    }
    RunSlideshow();
    return kExitShown;
}
