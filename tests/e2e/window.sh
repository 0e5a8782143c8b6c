#!/bin/bash
# hoistmar in a window, driven as a person would under a private X server (Xvfb, 1280 x 720,
# no window manager):
#  - "hoistmar trans" covers the screen: the five trans bands, scaled to 960 x 720 and
#    letterboxed in black, no title, and the window asks a window manager for the
#    full-screen state; a key sent with xdotool ends it with status 0;
#  - the slideshow shows "abrosexual", then Right "aegosexual", Right "agender", Left
#    "aegosexual" again, each with its title in white; Escape ends it with status 0.
# Colours are checked through the 6-bit DAC, at points away from the title.
# Usage: window.sh HOISTMAR
set -u
source "$(dirname "$0")/common.sh"
need Xvfb xdotool import convert xprop
readonly HOISTMAR=$1

# The title's middle part: the slideshow writes every title across it, in white here.
readonly TITLE_BOX=(220 432 420 456)
readonly WHITE='#FFFFFF'

# True when screen.png has a pixel of this catalogue colour in the picture rectangle
# x0 y0 x1 y1.
screen_area_has() {
    local x0=$1 y0=$2 x1=$3 y1=$4 colour
    colour=$(dac_colour "$5")
    local from to
    from=$(screen_point "$x0,$y0")
    to=$(screen_point "$x1,$y1")
    local left=${from%,*} top=${from#*,}
    local width=$((${to%,*} - left)) height=$((${to#*,} - top))
    convert "$WORK_DIR/screen.png" -crop "${width}x${height}+${left}+${top}" +repage \
        -format %c histogram:info:- | grep -q -i "#$colour"
}

letterbox_is_black() {
    local bars
    bars=$(screen_colours "$WORK_DIR/screen.png" 10,10 10,710 1270,360)
    [[ $bars == "$(printf '000000\n000000\n000000')" ]]
}

# Runs the program in the background; PROGRAM_PID is its pid.
start_program() {
    "$HOISTMAR" "$@" >"$WORK_DIR/out" 2>&1 &
    PROGRAM_PID=$!
}

expect_status() {
    local waited=0
    while kill -0 "$PROGRAM_PID" 2>/dev/null; do
        ((waited++ < WAIT_SECONDS * 10)) || fail "the program did not end"
        sleep 0.1
    done
    wait "$PROGRAM_PID"
    local status=$?
    [[ $status == "$1" ]] || fail "status $status, not $1: $(cat "$WORK_DIR/out")"
}

readonly TRANS=(320,48=#5BCEFA 320,144=#F5A0C2 320,240=#FFFFFF 320,336=#F5A0C2 320,432=#5BCEFA)
readonly ABROSEXUAL=(40,48=#75CA92 40,144=#B2E4C5 40,240=#FFFFFF 40,336=#E695B5 40,432=#DA446C)
readonly AEGOSEXUAL=(10,100=#000000 320,60=#800080 10,180=#A3A3A3 320,180=#FFFFFF
    10,300=#FFFFFF 320,300=#A3A3A3 10,400=#800080 320,380=#000000)
readonly AGENDER=(10,34=#000000 10,102=#B9B9B9 10,171=#FFFFFF 10,239=#B8F483 10,308=#FFFFFF
    10,376=#B9B9B9 10,445=#000000)

start_xvfb

# --- The single display ---
start_program trans
eventually screen_shows "${TRANS[@]}" || fail "the screen does not show the trans flag"
letterbox_is_black || fail "the picture is not letterboxed in black"
# With a window manager it is full screen too: the window asks for that state (EWMH).
wm_state=$(xprop -id "$(xdotool search --name '^HOISTMAR$' | head -1)" _NET_WM_STATE)
[[ $wm_state == *_NET_WM_STATE_FULLSCREEN* ]] || fail "the window does not ask to be full screen: $wm_state"
screen_area_has "${TITLE_BOX[@]}" "$WHITE" && fail "the single display writes a title"
xdotool key space
expect_status 0

# --- The slideshow ---
slideshow_steps=(
    # key before     flag shown
    "-               ABROSEXUAL"
    "Right           AEGOSEXUAL"
    "Right           AGENDER"
    "Left            AEGOSEXUAL"
)
start_program slideshow
for step in "${slideshow_steps[@]}"; do
    read -r key flag <<<"$step"
    [[ $key == - ]] || xdotool key "$key"
    points="$flag[@]"
    eventually screen_shows "${!points}" || fail "after $key the screen does not show $flag"
    screen_area_has "${TITLE_BOX[@]}" "$WHITE" || fail "$flag is shown without its title"
    cp "$WORK_DIR/screen.png" "${HOISTMAR_E2E_SHOTS:-$WORK_DIR}/slideshow-$flag.png" 2>/dev/null
done
xdotool key Escape
expect_status 0
echo "PASS"
