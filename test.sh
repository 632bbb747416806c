#!/usr/bin/env bash
# Installs what is missing, builds and runs every test in a release build, then the multi-thread
# tests again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The house style is .clang-format's: a file that differs from it fails here, before the build.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
scripts/metrics-clients.sh  # node_exporter and promtool for the --metrics tests, unpacked
scripts/json-clients.sh     # ajv, the second validator of every JSON document
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The script that makes the README's screenshots, on a small screen at scale 1 and a large one at
# scale 2: it fails when the window does not come up or its frame leaves the screen.
shots=$(mktemp -d)
scripts/screenshot.sh --screen 1280x800 benchmark "$shots/benchmark.png" >/dev/null
scripts/screenshot.sh --scale 2 --screen 1600x1200 benchmark "$shots/benchmark-2x.png" >/dev/null
rm -rf "$shots"

# The Debian package made from that build: its files, validators and lintian.
rm -f build/release/kestrovia_*.deb
cmake --build --preset release --target package >/dev/null
scripts/check-package.sh build/release/kestrovia_*.deb

# The code that runs on more than one thread: the stress run, the toolkit's worker threads, the
# benchmark's workers, totals and scoring, the concurrent read passes and the ending of the program.
threaded='(^|/)(StressRun|StressShortRun|StressModeRun|ThreadTest|MtWorkersTest|MtWorkerClassTest|BenchmarkRun[A-Za-z]*Test|TotalScoreTest|MemoryReadPass[A-Za-z]*|ProgramEnd|ProcessMessages)\.'
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target fast_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  ctest --preset tsan -j "$jobs" -R "$threaded"
