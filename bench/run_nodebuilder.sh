#!/usr/bin/env bash
# Benchmark of the node builder: every level of both Freedoom IWADs,
# extracted into one-level PWADs, built by mavobsp and by Debian's zdbsp in
# the same run. Prints per-level and total wall time, peak memory, the ratio
# mavobsp / zdbsp, and the output sizes side by side.
# Usage: bench/run_nodebuilder.sh [repeats]   (default 3; the best time counts)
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
# mavobsp leaves its swap file ~Mavo.tmp in the current directory.
cd "$work"
exec "$top/build-bench/nodebuilder_bench" --mavobsp "$top/build-bench/mavobsp" \
  --zdbsp "$(command -v zdbsp)" --work "$work" --repeats "${1:-3}" \
  /usr/share/games/doom/freedoom1.wad /usr/share/games/doom/freedoom2.wad
