#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build with
# warnings as errors, then the same suites under address and undefined
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs="$(nproc)"

bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_WERROR=ON
ctest --test-dir build/release --output-on-failure --parallel "$jobs" --timeout 300

bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DAMBERTIDE_WERROR=ON \
  -DAMBERTIDE_SANITIZE=ON -DAMBERTIDE_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 600
