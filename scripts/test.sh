#!/usr/bin/env bash
# Builds Telvana and runs every test twice: once in the normal build
# (build/) and once with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), where any sanitizer report fails the run. In between it
# builds the Debian package and, as root, installs it with apt-get, runs
# the installed suite and removes it (scripts/package.sh --check).
# Tests that need X start their own Xvfb; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
unset DISPLAY

echo "== normal build =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTELVANA_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Debian package =="
bash scripts/package.sh --check

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DTELVANA_WERROR=ON -DTELVANA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
