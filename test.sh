#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the whole suite in a release build,
# then the fast tests again under ThreadSanitizer (the multi-thread code's race check).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
