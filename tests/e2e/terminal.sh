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
need tmux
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
