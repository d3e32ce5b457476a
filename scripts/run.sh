#!/usr/bin/env bash
# Command 1: builds everything and starts the toolkit on a sample installation
# laid out from the distribution inside the build folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
cd "$here"
cmake --preset release >/dev/null
cmake --build --preset release
sample="$here/build/release/sample"
bash "$here/scripts/make-sample.sh" "$here/build/release/distribution" "$sample"
export KQD="$sample/ruziv"
export KQ_SYSTEM_DRIVE="$sample/c"
cd "$KQD"
if [[ -x ./kqmenu ]]; then
    exec ./kqmenu
fi
echo "kqmenu is not built yet; starting the engine (protein analysis) instead."
exec ./program 1
