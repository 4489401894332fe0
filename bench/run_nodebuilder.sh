#!/usr/bin/env bash
# Benchmark of the node builder against Debian's zdbsp, in one run:
#  1. the output comparison: the small set (several thousand levels) and the
#     large set (grids to 30,000 LineDefs, levels squashed onto a line,
#     tangles) built by this mavobsp and compared with the fingerprints
#     recorded from the previous builder, every output through the BSP check;
#  2. every level of both Freedoom IWADs, extracted into one-level PWADs,
#     built by mavobsp and zdbsp: per-level and total wall time, peak memory,
#     the ratio mavobsp / zdbsp and the output sizes side by side;
#  3. grids and brick grids from 1,000 to 30,000 LineDefs with the fitted
#     growth exponent of each program, and the degenerate levels.
# Usage: bench/run_nodebuilder.sh [repeats]   (default 5; the best time counts)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# The peer and the timer are needed only here, not for building or testing.
need=()
command -v zdbsp >/dev/null || need+=(zdbsp)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi
"$top/scripts/build.sh" "$top/build-bench" -DMAVO_BENCH=ON -DMAVO_TESTS=OFF >/dev/null
work="$top/bench/out"
mkdir -p "$work"
data="$top/tests/nodebuilder/data"
echo "Output comparison with the recorded fingerprints"
"$top/build-bench/nodebuilder_compare" check --sums "$data/small.sums" \
  --program "$top/build-bench/mavobsp" --work "$work" small | tail -1
"$top/build-bench/nodebuilder_compare" check --sums "$data/large.sums" \
  --program "$top/build-bench/mavobsp" --work "$work" large
# Every Freedoom level squashed onto a line (the previous builder took up
# to half an hour on one of them).
"$top/build-bench/nodebuilder_compare" check --sums "$data/flat.sums" \
  --program "$top/build-bench/mavobsp" --work "$work" flat | tail -1
echo
exec "$top/build-bench/nodebuilder_bench" --mavobsp "$top/build-bench/mavobsp" \
  --zdbsp "$(command -v zdbsp)" --work "$work" --repeats "${1:-5}" \
  /usr/share/games/doom/freedoom1.wad /usr/share/games/doom/freedoom2.wad
