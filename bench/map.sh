#!/usr/bin/env bash
# Times restriction maps: kqmenu's map window opened on lambda and on a
# 1 GB random sequence with 20 six-cutters, with the memory it takes, and
# `kq map` on the same files. See bench/README.md ("Restriction maps").
#
#   bench/map.sh           lambda and 1 GB
#   bench/map.sh --quick   lambda and 100 MB
#
# Builds in build/bench (KQ_BENCH_BUILD names another folder) and makes its
# files under bench/data/ (kept between runs; the same fixed seed as run.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
mkdir -p "$data"
quick=0
[ "${1:-}" = --quick ] && quick=1
bench_build "$data/map-build.log" kq_bench_map_open kq kq_bench_make_sequence kq_bench_read_loop \
  distribution
open="$build/bench/kq_bench_map_open"
kq="$build/kq/kq"
seed=20261222  # as run.sh, so both use the same files

big=r1g
bytes=1000000000
if [ "$quick" -eq 1 ]; then
  big=r100m
  bytes=100000000
fi
if [ "$(stat -c %s "$data/$big.prt" 2>/dev/null || echo 0)" != "$bytes" ]; then
  "$build/bench/kq_bench_make_sequence" "$bytes" "$seed" "$data/$big.prt"
fi
cp "$build/distribution/ruziv/database/lambda.prt" "$data/lambda.prt"

# The first 20 six-letter sites of the sample enzyme table.
mapfile -t six < <(awk -F'\t' '!/^#/ && length($2) == 6 { print $1 }' \
  "$root/distribution/sources/enzymes.tsv" | head -20)
list="$(IFS=,; echo "${six[*]}")"

printf '%-44s %s\n' "run" "result"
for f in lambda "$big"; do
  cat "$data/$f.prt" >/dev/null  # into the page cache first
  printf '%-44s %s\n' "window on $f.prt" "$("$open" "$data/$f.prt" "${six[@]}")"
  best=""
  for _ in 1 2 3; do
    t="$( { /usr/bin/time -f '%e s %M KiB' "$kq" map -q -e "$list" --width 80 "$data/$f.prt" \
            >/dev/null; } 2>&1 )"
    best="${best:-$t}"
    [ "${t%% *}" \< "${best%% *}" ] && best="$t"
  done
  printf '%-44s %s\n' "kq map --width 80 on $f.prt (best of 3)" "$best"
done
printf '%-44s %s\n' "read loop over $big.prt" \
  "$( { /usr/bin/time -f '%e s' "$build/bench/kq_bench_read_loop" "$data/$big.prt" >/dev/null; } 2>&1 )"
