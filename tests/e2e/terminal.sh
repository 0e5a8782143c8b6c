#!/bin/bash
# hoistmar in a terminal, driven as a person would in tmux (TERM=xterm-256color,
# COLORTERM=truecolor): "hoistmar trans" fills the pane with true-colour symbols in the
# trans colours on the alternate screen with the cursor hidden, centred between black
# bars, and is drawn again at the new size when the terminal is resized; a key ends it
# with status 0; afterwards the main screen, the cursor and the terminal modes (echo,
# icanon) are back.
# The same holds when the display is ended by SIGTERM, Ctrl+C (SIGINT) or SIGHUP, with
# status 128 + the signal number.
# Usage: terminal.sh HOISTMAR
set -u
source "$(dirname "$0")/common.sh"
need tmux perl
readonly HOISTMAR=$1

# Cells are taken as twice as tall as wide (tmux reports no pixel size): a 4:3 picture 48
# rows high is 128 columns wide, centred in 160.
readonly PICTURE_LEFT=16

# Cells before the first one on the first row whose background is neither the
# terminal's own nor the bars' black.
left_margin() {
    pane_backgrounds | head -1 |
        awk '{ for (i = 1; i <= NF; i++) if ($i != "-" && $i != "black") { print i - 1; exit } }'
}

start_showing_trans() {
    run_in_pane "$HOISTMAR trans"
    eventually pane_shows_trans || fail "the pane does not show the trans colours: $(pane_with_colours | head -3 | cat -v)"
    pane_flag_is alternate_on 1 || fail "not on the alternate screen"
    pane_flag_is cursor_flag 0 || fail "the cursor is not hidden"
}

check_terminal_given_back() {
    pane_flag_is alternate_on 0 || fail "the main screen is not back ($1)"
    pane_flag_is cursor_flag 1 || fail "the cursor is not shown again ($1)"
    pane_modes_restored
}

pane_rows_are() { [[ $(pane_flag pane_height) == "$1" ]]; }

# The rows that show the picture are exactly rows first .. first + count - 1 (from 0).
picture_rows_are() {
    [[ $(pane_coloured_rows) == "$(seq -s ' ' $(($1 + 1)) $(($1 + $2)))" ]]
}

hoistmar_pid() {
    pgrep -P "$(pane_flag pane_pid)" -x hoistmar
}

start_tmux

# A key ends the display.
start_showing_trans
[[ $(left_margin) == "$PICTURE_LEFT" ]] || fail "the picture is not centred at 4:3: left margin $(left_margin)"
pane_bars_are_black $PICTURE_LEFT 0 $((PANE_COLUMNS - 2 * PICTURE_LEFT)) $PANE_ROWS ||
    fail "the bars beside the picture are not black: $(pane_backgrounds | head -1)"

# A resize redraws at the new size: 100 x 50 cells hold a 4:3 picture 100 wide and 38 high
# (to the nearest row), 6 blank rows above and below.
in_tmux resize-window -t e2e -x 100 -y 50
eventually pane_rows_are 50 || fail "the resized pane does not have 50 rows"
eventually picture_rows_are 6 38 || fail "the picture was not redrawn at the new size"
pane_bars_are_black 0 6 100 38 || fail "the bars above and below the picture are not black"
in_tmux resize-window -t e2e -x $PANE_COLUMNS -y $PANE_ROWS
eventually picture_rows_are 0 $PANE_ROWS || fail "the picture was not redrawn at the first size"

in_tmux send-keys -t e2e Space
[[ $(pane_status) == 0 ]] || fail "a key ended the display with status $(pane_status)"
check_terminal_given_back "after a key"

# The slideshow's titles are text in the pane, centred, in the title's colour over the band
# behind it: the first and third flags' white titles over their lowest bands.
readonly TITLES=(
    # Right presses before it, title, band behind it
    "0|The Abrosexual Pride Flag|#DA446C"
    "2|The Agender pride flag|#000000"
)
readonly TITLE_COLOUR=$(sgr_colour '#FFFFFF')

# The number (from 1) of the one pane row that holds the text $1.
row_with_text() {
    local rows
    rows=$(pane_text | grep -n -F -- "$1" | cut -d: -f1)
    [[ $(wc -w <<<"$rows") == 1 ]] && echo "$rows"
}

# Checks that the pane shows the title $1, centred in the pane, its letters in the title's
# colour over the band colour $2.
check_title() {
    local title=$1 band=$2 row line before after colours
    eventually row_with_text "$title" >/dev/null || fail "the pane does not show \"$title\" as text: $(pane_text | tail -4)"
    row=$(row_with_text "$title")
    line=$(in_tmux capture-pane -t e2e -p -N | sed -n "${row}p")
    before=${line%%"$title"*}
    after=${line#*"$title"}
    ((${#before} - ${#after} <= 1 && ${#after} - ${#before} <= 1)) ||
        fail "\"$title\" is not centred: ${#before} cells before it, ${#after} after"
    colours=$(pane_cell_colours | sed -n "${row}p" | cut -d' ' -f$((${#before} + 1))-$((${#before} + ${#title})) |
        tr ' ' '\n' | sort -u)
    band=4$(sgr_colour "$band")
    [[ $band == 48\;2\;0\;0\;0m ]] && band=blackm
    [[ $colours == "3${TITLE_COLOUR%m}|${band%m}" ]] ||
        fail "\"$title\" is not in the title's colour over its band: $colours"
}

for size in 80x24 160x48; do
    in_tmux resize-window -t e2e -x "${size%x*}" -y "${size#*x}"
    eventually pane_rows_are "${size#*x}" || fail "the pane was not resized to $size"
    run_in_pane "$HOISTMAR slideshow"
    for case in "${TITLES[@]}"; do
        IFS='|' read -r presses title band <<<"$case"
        for ((i = 0; i < presses; i++)); do in_tmux send-keys -t e2e Right; done
        check_title "$title" "$band"
    done
    in_tmux send-keys -t e2e Escape
    [[ $(pane_status) == 0 ]] || fail "Escape ended the slideshow with status $(pane_status)"
done

# Signals end it, the terminal given back first.
signal_cases=(
    # signal, or Ctrl+C typed    expected status
    "TERM                        143"
    "Ctrl+C                      130"
    "HUP                         129"
)
for case in "${signal_cases[@]}"; do
    read -r how status <<<"$case"
    start_showing_trans
    if [[ $how == Ctrl+C ]]; then
        in_tmux send-keys -t e2e C-c
    else
        kill -"$how" "$(hoistmar_pid)"
    fi
    [[ $(pane_status) == "$status" ]] || fail "$how ended the display with status $(pane_status), not $status"
    check_terminal_given_back "after $how"
done
echo "PASS"
