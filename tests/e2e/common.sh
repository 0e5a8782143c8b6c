# Helpers shared by the end-to-end tests: skipping when a tool is missing, a private X
# server (Xvfb) and a private tmux server, screenshots and pixel colours, waiting with a
# deadline. Sourced by the test scripts; everything started here is stopped on exit.

readonly SKIP_STATUS=77
readonly WAIT_SECONDS=${HOISTMAR_E2E_WAIT:-15}

unset HOISTMAR_DISPLAY WAYLAND_DISPLAY DISPLAY

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the test (status 77, CTest's SKIP_RETURN_CODE) when a tool it needs is missing.
need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (the end-to-end tests need the Debian packages xvfb, xdotool, x11-utils, imagemagick and tmux)"
            exit $SKIP_STATUS
        fi
    done
}

WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/hoistmar-e2e.XXXXXX")
XVFB_PID=
TMUX_SOCKET=

cleanup() {
    if [[ -n $TMUX_SOCKET ]]; then tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null; fi
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# Runs "$@" until it succeeds or WAIT_SECONDS pass; false on the deadline.
eventually() {
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Runs "$@" (hoistmar showing a flag) without a terminal and checks that no display
# answered: status 0, the library's message on standard output, and on standard error one
# line matching the pattern $1.
expect_no_display() {
    local reason=$1 status
    shift
    timeout 10 "$@" </dev/null >"$WORK_DIR/out" 2>"$WORK_DIR/err"
    status=$?
    [[ $status == 0 ]] || fail "[$*] status $status, not 0: $(cat "$WORK_DIR/err")"
    [[ $(cat "$WORK_DIR/out") == "Graphics error: Graphics hardware not detected" ]] ||
        fail "[$*] printed: $(cat "$WORK_DIR/out")"
    # shellcheck disable=SC2053 # a pattern: the reason may hold another library's words
    [[ $(cat "$WORK_DIR/err") == $reason ]] || fail "[$*] said: $(cat "$WORK_DIR/err")"
}

# --- The 6-bit DAC: what a person sees for a catalogue colour #RRGGBB --------------------
# Each component is stored as c / 4 and shown as (v << 2) | (v >> 4).
dac_colour() {
    local hex=${1#\#} out= i c v
    for i in 0 2 4; do
        c=$((16#${hex:i:2}))
        v=$((c >> 2))
        out+=$(printf '%02X' $(((v << 2) | (v >> 4))))
    done
    echo "$out"
}

# --- X ---------------------------------------------------------------------------------
readonly SCREEN_WIDTH=1280
readonly SCREEN_HEIGHT=720

# In sanitizer builds leak checking is off for programs that start SDL2: it loads the X,
# dbus and Mesa libraries itself and unloads them at SDL_Quit, so LeakSanitizer sees their
# one-off allocations with no module to name, and they cannot be suppressed; they are not
# ours. Address and undefined-behaviour checks stay on.
no_leak_checks_under_sdl() {
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

# A private X server on a free display; DISPLAY is set to it.
start_xvfb() {
    no_leak_checks_under_sdl
    local display_file=$WORK_DIR/display
    Xvfb -displayfd 3 -screen 0 ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24 -nolisten tcp \
        3>"$display_file" >"$WORK_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    eventually test -s "$display_file" || fail "Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")"
    export DISPLAY=:$(cat "$display_file")
}

screenshot() {
    import -window root "$1" 2>/dev/null
}

# The screen pixel "x,y" showing picture pixel "x,y": the 640 x 480 picture is scaled to
# the largest 4:3 area of the screen and centred.
screen_point() {
    local x=${1%,*} y=${1#*,}
    local height=$SCREEN_HEIGHT width=$((SCREEN_HEIGHT * 4 / 3))
    if ((SCREEN_WIDTH * 3 < SCREEN_HEIGHT * 4)); then
        width=$SCREEN_WIDTH
        height=$((SCREEN_WIDTH * 3 / 4))
    fi
    local left=$(((SCREEN_WIDTH - width) / 2)) top=$(((SCREEN_HEIGHT - height) / 2))
    echo "$((left + (2 * x + 1) * width / 1280)),$((top + (2 * y + 1) * height / 960))"
}

# The colours (RRGGBB) of screen pixels "x,y" in a screenshot, one a line.
screen_colours() {
    local image=$1 format= point
    shift
    for point in "$@"; do format+="%[hex:p{$point}]\n"; done
    convert "$image" -format "$format" info: | cut -c1-6
}

# True when the screen shows every "x,y=#RRGGBB" of the picture (catalogue colours, seen
# through the DAC). The last screenshot stays in $WORK_DIR/screen.png.
screen_shows() {
    local expectation points=() expected=() actual
    for expectation in "$@"; do
        points+=("$(screen_point ${expectation%%=*})")
        expected+=("$(dac_colour "${expectation#*=}")")
    done
    screenshot "$WORK_DIR/screen.png" || return 1
    actual=$(screen_colours "$WORK_DIR/screen.png" "${points[@]}")
    [[ $actual == "$(printf '%s\n' "${expected[@]}")" ]]
}

# --- tmux --------------------------------------------------------------------------------
readonly PANE_COLUMNS=160
readonly PANE_ROWS=48

# A private tmux server with one pane running a plain bash, in a true-colour xterm.
start_tmux() {
    TMUX_SOCKET=hoistmar-e2e-$$
    tmux -L "$TMUX_SOCKET" -f /dev/null new-session -d -s e2e -x $PANE_COLUMNS -y $PANE_ROWS \
        "env -u DISPLAY -u WAYLAND_DISPLAY -u HOISTMAR_DISPLAY TERM=xterm-256color COLORTERM=truecolor PS1='$ ' bash --norc --noprofile"
    eventually pane_text_has '\$' || fail "tmux did not start a shell"
}

in_tmux() { tmux -L "$TMUX_SOCKET" "$@"; }
pane_text() { in_tmux capture-pane -t e2e -p; }
pane_text_has() { pane_text | grep -q -- "$1"; }
pane_with_colours() { in_tmux capture-pane -t e2e -p -e -N; }
pane_flag() { in_tmux display-message -t e2e -p "#{$1}"; }
pane_flag_is() { [[ $(pane_flag "$1") == "$2" ]]; }
type_line() { in_tmux send-keys -t e2e -l "$1"; in_tmux send-keys -t e2e Enter; }

# Runs a command in the pane, after clearing it; when it ends its status is printed as
# "statusN=S", N counting the commands run.
RUN_NUMBER=0
run_in_pane() {
    RUN_NUMBER=$((RUN_NUMBER + 1))
    type_line "clear; $1; echo status$RUN_NUMBER=\$?"
}

# The status the last command run with run_in_pane ended with, once it has ended.
pane_status() {
    eventually pane_text_has "^status$RUN_NUMBER=" || fail "the program did not end"
    pane_text | sed -n "s/^status$RUN_NUMBER=//p" | tail -1
}

# The terminal modes of the pane's shell are back: echo and canonical input on.
pane_modes_restored() {
    run_in_pane "stty -a | tr ' ;' '\n\n' | grep -E -x -- '-?(echo|icanon)' | sort | tr '\n' ' '; echo"
    [[ $(pane_status) == 0 ]] || fail "stty did not answer"
    pane_text_has '^echo icanon *$' || fail "terminal modes not restored: $(pane_text | grep -E 'echo|icanon')"
}

# The 24-bit SGR colour parameters (foreground or background) of a catalogue colour as the
# DAC shows it.
sgr_colour() {
    local hex
    hex=$(dac_colour "$1")
    echo "8;2;$((16#${hex:0:2}));$((16#${hex:2:2}));$((16#${hex:4:2}))m"
}

readonly TRANS_COLOURS=("$(sgr_colour '#5BCEFA')" "$(sgr_colour '#F5A0C2')" "$(sgr_colour '#FFFFFF')")

# Runs COMMAND in the pane, which must show the trans flag and, after a key, end with
# status 0; WHAT names the case in a failure.
pane_runs_trans() {
    local command=$1 what=$2
    run_in_pane "$command"
    eventually pane_shows_trans || fail "$what: the pane shows no trans flag: $(pane_text | head -3)"
    in_tmux send-keys -t e2e Space
    [[ $(pane_status) == 0 ]] || fail "$what: status $(pane_status)"
}

# Each cell's colours as FOREGROUND|BACKGROUND, a line per row of the pane, following the
# SGR state from cell to cell as capture-pane -e writes it: "-" for the terminal's own,
# "black" for black as each colour mode names it (48;2;0;0;0, 48;5;16, 40), else the
# colour's SGR parameters (38;2;R;G;B, 48;2;R;G;B, 48;5;N, 41, ...). Each character beyond
# ASCII is first made one byte, so that awk counts cells.
pane_cell_colours() {
    pane_with_colours | perl -CSD -pe 's/[^\x00-\x7f]/#/g' | awk '
        function colour(kind, at) {
            if (p[at + 1] == 2) { c = kind ";2;" p[at + 2] ";" p[at + 3] ";" p[at + 4]; skip = 4 }
            else { c = kind ";5;" p[at + 2]; skip = 2 }
            return c
        }
        {
            line = $0; out = ""
            while (length(line) > 0) {
                if (match(line, /^\033\[[0-9;]*m/)) {
                    n = split(substr(line, 3, RLENGTH - 3), p, ";")
                    for (i = 1; i <= n; i++) {
                        v = p[i] + 0; skip = 0
                        if (p[i] == "" || v == 0) { foreground = "-"; background = "-" }
                        else if (v == 39) foreground = "-"
                        else if (v == 49) background = "-"
                        else if (v == 38) foreground = colour(38, i)
                        else if (v == 48) background = colour(48, i)
                        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) foreground = v
                        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) background = v
                        i += skip
                    }
                    if (background == "48;2;0;0;0" || background == "48;5;16" || background == "40") {
                        background = "black"
                    }
                    line = substr(line, RLENGTH + 1)
                } else {
                    cell = (foreground == "" ? "-" : foreground) "|" (background == "" ? "-" : background)
                    out = out (out == "" ? "" : " ") cell
                    line = substr(line, 2)
                }
            }
            print out
        }'
}

# Each cell's background, as pane_cell_colours gives it.
pane_backgrounds() {
    pane_cell_colours | sed -E 's/[^ |]*[|]//g'
}

# The numbers (from 1) of the pane's rows that have a cell on a background colour of its
# own, other than the black of the bars around the picture.
pane_coloured_rows() {
    pane_backgrounds | awk '{ for (i = 1; i <= NF; i++) if ($i != "-" && $i != "black") { print NR; next } }' |
        paste -sd' '
}

# True when every cell outside columns LEFT .. LEFT + WIDTH - 1 and rows TOP .. TOP +
# HEIGHT - 1 (from 0) is black.
pane_bars_are_black() {
    local left=$1 top=$2 width=$3 height=$4
    pane_backgrounds | awk -v left="$left" -v top="$top" -v width="$width" -v height="$height" '
        {
            row = NR - 1
            for (i = 1; i <= NF; i++) {
                column = i - 1
                inside = row >= top && row < top + height && column >= left && column < left + width
                if (!inside && $i != "black") bad = 1
            }
        }
        END { exit bad }'
}

# True when the pane shows all three trans colours as 24-bit SGR colours, and every row
# has colour.
pane_shows_trans() {
    local colour screen
    screen=$(pane_with_colours)
    for colour in "${TRANS_COLOURS[@]}"; do
        grep -q -F "$colour" <<<"$screen" || return 1
    done
    [[ $(pane_coloured_rows) == "$(seq -s ' ' 1 "$(pane_flag pane_height)")" ]]
}

