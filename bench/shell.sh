#!/usr/bin/env bash
# Times the front end kqmenu. See bench/README.md ("Front end").
#
#   bench/shell.sh
#
# Builds kqmenu, the distribution and the helpers in build/bench
# (KQ_BENCH_BUILD names another folder), lays out a sample installation
# under bench/data/shell, makes a 1 GB sequence file (kept between runs) and
# prints the figures.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
mkdir -p "$data"
bench_build "$data/shell-build.log" distribution kqmenu kq_bench_counter kq_bench_shell_terminal kq_bench_make_sequence

bash "$root/scripts/make-sample.sh" "$build/distribution" "$data/shell" >/dev/null
export KQD="$data/shell/ruziv"
export KQ_SYSTEM_DRIVE="$data/shell/c"

echo "kqmenu on an 80 x 25 pseudo-terminal:"
for run in 1 2 3; do
  (cd "$KQD" && "$build/bench/kq_bench_shell_terminal" ./kqmenu)
done

if [ "$(stat -c %s "$data/r1g.prt" 2>/dev/null || echo 0)" != 1000000000 ]; then
  "$build/bench/kq_bench_make_sequence" 1000000000 20261222 "$data/r1g.prt" >/dev/null
fi
cat "$data/r1g.prt" >/dev/null  # into the page cache first
echo "molar mass counter over r1g.prt (1 GB):"
"$build/bench/kq_bench_counter" "$data/r1g.prt"
