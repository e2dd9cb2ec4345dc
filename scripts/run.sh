#!/usr/bin/env bash
# Builds Telvana and runs the suite on the built-in simulated tuner.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

if [ ! -x build/bin/marvex ]; then
  echo "The programs are not built yet: this tree holds the platform layer only." >&2
  echo "Run scripts/test.sh to build and test what exists." >&2
  exit 1
fi
