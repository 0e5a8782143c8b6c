#!/usr/bin/env bash
# How fast `hoistmar list` starts, as a ratio to /bin/true measured in the same run
# (hyperfine, from Debian's hyperfine package; `list` ends with status 2, which is ignored).
# The goal is a ratio within 1.5: the program links no graphics library, loads its
# display modules only when a flag is shown, and carries its C++ runtime inside instead of
# mapping libstdc++.so.6.
# Usage: bench/startup.sh [HOISTMAR]   (default build/hoistmar)
set -euo pipefail
readonly HOISTMAR=${1:-build/hoistmar}
readonly RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT

hyperfine --shell=none --ignore-failure --warmup 20 --min-runs 300 --export-csv "$RESULTS" \
    "/bin/true list" "$HOISTMAR list" >&2
# The CSV's rows after its header: command, mean, ... in seconds, /bin/true first.
awk -F, 'NR == 2 { baseline = $2 } NR == 3 { program = $2 }
    END { printf "hoistmar list: %.3f ms, /bin/true: %.3f ms, ratio %.2f\n", program * 1e3, baseline * 1e3, program / baseline }' "$RESULTS"
