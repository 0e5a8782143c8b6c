#!/usr/bin/env bash
# How long the window display takes from the program's start to the flag on the screen:
# under a private X server (Xvfb, 1280 x 720), `hoistmar trans` with HOISTMAR_DISPLAY=window
# is started by bench/screen_poll.cpp, which reads five points of the root window about
# every millisecond until they show the trans flag's five bands (through the 6-bit DAC),
# and prints the time from the fork. Each figure is the median of RUNS runs, without a
# window manager and with openbox, with the renderer the program chooses and with
# SDL_RENDER_DRIVER=software and =opengl. With a second program both are measured alternately in the
# same run and the table adds the ratio of the first to the second.
# Needs Xvfb, xauth, openbox and libx11-dev (tools/install-deps bench).
# Usage: bench/window_first_frame.sh [--runs N] HOISTMAR [BASELINE]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=15
if [[ ${1:-} == --runs ]]; then
    runs=$2
    shift 2
fi
if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: bench/window_first_frame.sh [--runs N] HOISTMAR [BASELINE]" >&2
    exit 2
fi
programs=("$@")

# The trans flag's bands at x 320 of the picture, which fills 960 x 720 from x 160 on
# a 1280 x 720 screen (scale 1.5), in the DAC's colours.
readonly SCREEN=1280x720x24
readonly TRANS_POINTS=(640,72=59CFFB 640,216=F7A2C3 640,360=FFFFFF 640,504=F7A2C3 640,648=59CFFB)

work=$(mktemp -d "${TMPDIR:-/tmp}/hoistmar-window-bench.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -Wall -Wextra -o "$work/screen_poll" bench/screen_poll.cpp -lX11

# A display number of its own: Xvfb writes the number it took to the descriptor given.
Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((waited = 0; waited < 100; waited++)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY
export HOISTMAR_DISPLAY=window

start_openbox() {
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    "$work/screen_poll" --wait-wm || { echo "openbox did not start: $(cat "$work/openbox.log")" >&2; exit 1; }
}

stop_openbox() {
    kill "$wm_pid"
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
}

median() {
    sort -n | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# Prints the median first-frame time of each program, in milliseconds, for the
# environment given (arguments of env).
measure() {
    local index run
    for index in "${!programs[@]}"; do : >"$work/times.$index"; done
    for ((run = 0; run < runs; run++)); do
        for index in "${!programs[@]}"; do
            env "$@" "$work/screen_poll" "${TRANS_POINTS[@]}" -- "${programs[index]}" trans >>"$work/times.$index" ||
                { echo "${programs[index]}: no trans flag on the screen" >&2; exit 1; }
        done
    done
    for index in "${!programs[@]}"; do median <"$work/times.$index"; done
}

row() {
    local label=$1 figures
    shift
    mapfile -t figures < <(measure "$@")
    if ((${#figures[@]} == 2)); then
        printf '%-46s %10s %10s %7s\n' "$label" "${figures[0]}" "${figures[1]}" \
            "$(awk -v a="${figures[0]}" -v b="${figures[1]}" 'BEGIN { printf "%.2f", a / b }')"
    else
        printf '%-46s %10s\n' "$label" "${figures[0]}"
    fi
}

if ((${#programs[@]} == 2)); then
    printf '%-46s %10s %10s %7s\n' "first frame, ms (median of $runs)" program baseline ratio
else
    printf '%-46s %10s\n' "first frame, ms (median of $runs)" program
fi
for window_manager in "no window manager" openbox; do
    [[ $window_manager == openbox ]] && start_openbox
    row "$window_manager" -u SDL_RENDER_DRIVER
    row "$window_manager, SDL_RENDER_DRIVER=software" SDL_RENDER_DRIVER=software
    row "$window_manager, SDL_RENDER_DRIVER=opengl" SDL_RENDER_DRIVER=opengl
done
stop_openbox
