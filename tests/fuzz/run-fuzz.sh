#!/bin/sh
# Builds the LZ4 decoder's libFuzzer target with clang++ (address and undefined-behaviour
# sanitizers) and runs it for a bounded time, seeded with the twelve stored planes and the
# kept regression inputs.
#
#   tests/fuzz/run-fuzz.sh [SECONDS]      (default 60)
#
# A crashing or disagreeing input is kept as tests/fuzz/regressions/crash-<sha1> (the gtest
# lz4_test replays every file there) and the script exits non-zero.
set -eu

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/corpus" "$here/regressions"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags liblz4) \
    "$here/lz4_fuzz.cpp" "$root/engine/lz4_8088.cpp" \
    $(pkg-config --libs liblz4) -o "$work/lz4_fuzz"

cp "$root"/catalogue/planes/*.lz4 "$work/corpus/"
for kept in "$here"/regressions/*; do
    [ -f "$kept" ] && cp "$kept" "$work/corpus/"
done

"$work/lz4_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$here/regressions/" "$work/corpus"
