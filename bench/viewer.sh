#!/usr/bin/env bash
# Times opening large result files in a viewer window, with the memory it
# takes. See bench/README.md ("Viewer").
#
#   bench/viewer.sh
#
# Builds kq_bench_viewer_open in build/bench (KQ_BENCH_BUILD names another
# folder) and makes its files under bench/data/ (kept between runs).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
mkdir -p "$data"
bench_build "$data/viewer-build.log" kq_bench_viewer_open kq_bench_read_loop
open="$build/bench/kq_bench_viewer_open"

make_file() {  # NAME BYTES LINE: a result file, unless one of that size is there
  local f="$data/$1"
  if [ "$(stat -c %s "$f" 2>/dev/null || echo 0)" != "$2" ]; then
    "$open" --make "$f" "$2" "$3"
  fi
}
make_file viewer-small.res 10000 60
make_file viewer-1g.res 1000000000 60
make_file viewer-1g-wide.res 1000000000 300
if [ "$(stat -c %s "$data/viewer-1g-oneline.res" 2>/dev/null || echo 0)" != 1000000000 ]; then
  rm -f "$data/viewer-1g-oneline.res"
  truncate -s 1000000000 "$data/viewer-1g-oneline.res"
fi

printf '%-36s %s\n' "file" "result"
for f in viewer-small viewer-1g viewer-1g-wide viewer-1g-oneline; do
  cat "$data/$f.res" >/dev/null  # into the page cache first
  printf '%-36s %s\n' "$f.res" "$("$open" "$data/$f.res")"
done
printf '%-36s %s\n' "read loop over viewer-1g-oneline.res" \
  "$( { /usr/bin/time -f '%e s' "$build/bench/kq_bench_read_loop" "$data/viewer-1g-oneline.res" >/dev/null; } 2>&1 )"
