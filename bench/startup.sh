#!/bin/sh
# Start-up of `hoistmar list` for a person without flag files, against /bin/true, measured
# in the same run with hyperfine (the goal: a ratio of at most 1.5). The machine may be
# busy, so the two are measured in alternating rounds, and the figure is the ratio of the
# medians over all rounds' medians. The search path is left as the environment gives it;
# on a machine with flag folders, point XDG_DATA_HOME and XDG_DATA_DIRS elsewhere.
#
#   bench/startup.sh [BUILD_FOLDER] [ROUNDS]      (default build, 7)
set -eu
build=${1:-build}
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

round=0
while [ "$round" -lt "$rounds" ]; do
    hyperfine -N -i --warmup 50 --runs 300 --style none --export-json "$work/$round.json" \
        /bin/true "$build/hoistmar list" >/dev/null 2>&1
    # One line per command of the round: its median in seconds.
    sed -n 's/.*"median": *\([0-9.e-]*\).*/\1/p' "$work/$round.json" | paste -sd' ' >>"$work/medians"
    round=$((round + 1))
done
sort -n -k1 "$work/medians" | awk '{ print $1 }' >"$work/true"
sort -n -k2 "$work/medians" | awk '{ print $2 }' >"$work/list"
middle=$(( (rounds + 1) / 2 ))
base=$(sed -n "${middle}p" "$work/true")
list=$(sed -n "${middle}p" "$work/list")
awk -v base="$base" -v list="$list" -v rounds="$rounds" 'BEGIN {
    printf "over %d rounds: /bin/true %.1f us, hoistmar list %.1f us: ratio %.2f\n", rounds, base * 1e6, list * 1e6, list / base }'
