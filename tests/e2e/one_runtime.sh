#!/bin/bash
# A process that shows a flag holds one C++ runtime, the program's own: libstdc++ is linked
# into the program, the display modules link no libstdc++ and bind to the program's copy,
# and the window draws without OpenGL, whose Mesa drivers would map libstdc++.so.6 through
# their LLVM.
#  - Linked: neither the program nor a module needs libstdc++.so.6, and every C++ runtime
#    symbol a module leaves undefined is one the program exports.
#  - Running: /proc/PID/maps of "hoistmar trans" in a terminal (tmux) and in a window
#    (Xvfb, when the window module is built) maps no libstdc++.so.
# Usage: one_runtime.sh HOISTMAR [MODULE...]
set -u
source "$(dirname "$0")/common.sh"
need readelf nm tmux
readonly HOISTMAR=$1
shift

readonly CXX_RUNTIME='libstdc\+\+\.so'

needed_libraries() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

if needed_libraries "$HOISTMAR" | grep -q -E 'libasan|libubsan'; then
    echo "SKIP: a sanitizer build links the shared libstdc++ on purpose"
    exit $SKIP_STATUS
fi

# --- Linked ---
for object in "$HOISTMAR" "$@"; do
    if needed_libraries "$object" | grep -E "$CXX_RUNTIME"; then
        fail "$object needs the shared C++ runtime (above)"
    fi
done
exported=$(nm -D --defined-only --format=posix "$HOISTMAR" | sed -n 's/^\([^ ]*\)@@HOISTMAR_RUNTIME .*/\1/p')
for module in "$@"; do
    for symbol in $(nm -D --undefined-only --format=posix "$module" | grep -E '^(_Z|__cxa_|__gxx_)[^ @]* ' | cut -d' ' -f1); do
        grep -q -x -F -- "$symbol" <<<"$exported" ||
            fail "$module needs $symbol, which $HOISTMAR does not export"
    done
done

# --- Running ---
# The libraries mapped by the process PID that are a C++ runtime, one a line.
runtimes_mapped() { awk '{ print $6 }' "/proc/$1/maps" | grep -E "$CXX_RUNTIME" | sort -u; }

start_tmux
run_in_pane "$HOISTMAR trans"
eventually pane_shows_trans || fail "the pane does not show the trans flag"
pid=$(pgrep -P "$(pane_flag pane_pid)" -x hoistmar) || fail "no hoistmar process in the pane"
mapped=$(runtimes_mapped "$pid")
[[ -z $mapped ]] || fail "in a terminal the process maps another C++ runtime: $mapped"
in_tmux send-keys -t e2e Space
[[ $(pane_status) == 0 ]] || fail "the terminal display ended with status $(pane_status)"

window_module=
for module in "$@"; do [[ $module == */hoistmar-sink-window.so ]] && window_module=$module; done
if [[ -z $window_module ]] || ! command -v Xvfb >/dev/null; then
    echo "PASS (terminal only: no window module or no Xvfb)"
    exit 0
fi
need import convert
start_xvfb
"$HOISTMAR" trans >"$WORK_DIR/window.out" 2>&1 &
pid=$!
eventually screen_shows 320,48=#5BCEFA 320,240=#FFFFFF || fail "the window does not show the trans flag"
mapped=$(runtimes_mapped "$pid")
kill "$pid"
[[ -z $mapped ]] || fail "in a window the process maps another C++ runtime: $mapped"
echo "PASS"
