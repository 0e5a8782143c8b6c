#!/usr/bin/env bash
# How fast `hoistmar list` starts, as a ratio to /bin/true measured in the same run
# (hyperfine, from Debian's hyperfine package; `list` ends with status 2, which is ignored).
# The goal is a ratio within 1.5: the program links no graphics library and loads its
# display modules only when a flag is shown.
# Usage: bench/startup.sh [HOISTMAR]   (default build/hoistmar)
set -euo pipefail
readonly HOISTMAR=${1:-build/hoistmar}
readonly RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT

hyperfine --shell=none --ignore-failure --warmup 20 --min-runs 300 --export-json "$RESULTS" \
    "/bin/true list" "$HOISTMAR list" >&2
python3 - "$RESULTS" <<'PY'
import json, sys
baseline, program = (r["mean"] for r in json.load(open(sys.argv[1]))["results"])
print(f"hoistmar list: {program * 1e3:.3f} ms, /bin/true: {baseline * 1e3:.3f} ms, ratio {program / baseline:.2f}")
PY
