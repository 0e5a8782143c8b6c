#!/bin/bash
# The program links none of the graphics libraries: SDL2, libchafa and what they pull in
# (glib, the X and Wayland client libraries) are loaded by the sink modules only when
# graphics mode is entered. The modules themselves do link them.
# Usage: modules.sh HOISTMAR [MODULE...]
set -u
source "$(dirname "$0")/common.sh"
need ldd
readonly HOISTMAR=$1
shift
readonly GRAPHICS_LIBRARIES='SDL|chafa|glib|gobject|X11|xcb|Xext|wayland|GL'

linked=$(ldd "$HOISTMAR") || fail "ldd $HOISTMAR failed"
if grep -E "$GRAPHICS_LIBRARIES" <<<"$linked"; then
    fail "$HOISTMAR links graphics libraries (above)"
fi
for module in "$@"; do
    ldd "$module" | grep -q -E 'SDL2|chafa' || fail "$module links neither SDL2 nor libchafa"
done
echo "PASS"
