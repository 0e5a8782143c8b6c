// The shared drawing types are constexpr and live in graphics.h; this module holds what
// cannot be constexpr.
#include "engine/graphics.h"

#include <cstdlib>

// Only ever named inside constant evaluation, where calling it fails the build; a point
// list without its terminator can therefore never reach the running program.
void point_list_has_no_terminator() { std::abort(); }
