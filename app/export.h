// Painting flags as the export writes them: one off-screen screen that starts as after mode
// set-up and is never cleared, so the colour registers a flag loads carry over to the flags
// after it, exactly as a slideshow visiting them in that order shows them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

struct Flag;

// The name the export takes for the whole catalogue, in table order.
inline constexpr std::string_view kAllKeyword = "all";

// Paints `flags` in order, each with its title when `with_title`; after each one, while the
// screen shows it, calls `painted`, which returns false to stop. Graphics are closed before
// returning. Returns StartGraphics's status: 0 when graphics started.
int PaintFlagsInOrder(std::span<const Flag* const> flags, bool with_title,
                      const std::function<bool(const Flag&)>& painted);

// The name a flag's picture is filed under: its key with each '/' as '_'.
std::string ExportName(const char* key);
