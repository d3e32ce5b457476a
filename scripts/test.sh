#!/usr/bin/env bash
# Command 2: builds everything and runs every test.
#   test.sh [PRESET]   (release by default; debug and asan work too)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
bash "$here/scripts/deps.sh"
cd "$here"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
