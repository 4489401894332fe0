#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes their seed corpora from Freedoom's
# levels and runs every target for SECONDS (default 20), all at once.
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer options...]
# Fails when a target finds a crash, a sanitizer report or a hang; the
# reproducer is kept in build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
dir=$top/build-fuzz
"$top/scripts/build.sh" "$dir" -DMAVO_FUZZ=ON -DMAVO_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
targets=(${MAVO_FUZZ_TARGETS:-wad_directory level_load picture texture settings ini mavobsp mavodiff})
seeds=$dir/seeds
rm -rf "$seeds"
"$dir/fuzz/make_seeds" "$seeds"
mkdir -p "$dir/corpus" "$dir/findings" "$dir/logs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
# Whole levels are tens of kilobytes; the node builder, slow on those, works
# on rooms of a level (the longer seeds are cut to their directory and first
# lumps); the other inputs are small.
max_len() {
  case $1 in level_load|wad_directory|texture|mavodiff) echo 131072 ;; mavobsp) echo 8192 ;; *) echo 16384 ;; esac
}
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$seeds/$t"
  (cd "$dir/logs" && exec "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len="$(max_len "$t")" \
     -print_final_stats=1 -artifact_prefix="$dir/findings/$t-" "$@" "$dir/corpus/$t" "$seeds/$t" \
     > "$dir/logs/$t.log" 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$t: $runs runs, no finding"
  else
    echo "fuzz_$t: FINDING (see $dir/logs/$t.log)"
    tail -n 30 "$dir/logs/$t.log"
    failed=1
  fi
done
exit $failed
