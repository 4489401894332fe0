#!/usr/bin/env bash
# Installs, builds and runs every test twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build, which also reports
# leaks (scripts/lsan.supp lists the system libraries' own).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)
"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 600)
"$top/scripts/build.sh" "$top/build-asan" -DMAVO_SANITIZE=ON
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
   LSAN_OPTIONS=suppressions="$top/scripts/lsan.supp" \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900)
# Every fuzz target for a short run under the sanitizers, all at once.
"$top/scripts/fuzz.sh" "${MAVO_FUZZ_SECONDS:-20}"
