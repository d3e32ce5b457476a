#!/usr/bin/env bash
# Times whole engine runs at every vector level the kernels can be capped at
# (KQ_SIMD = avx2, ssse3, sse2, scalar): what a machine without AVX2 or
# SSSE3 gets. 100 MB of random bases from the page cache, best of 5 runs:
#   mode 1, count and 20 six-cutters; mode 2, one-letter names to the
#   screen (a file); mode 2 with the sequence hidden; mode 3.
#
#   bench/levels.sh        (uses build/release; builds it when missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${KQ_BENCH_BUILD:-$root/build/release}"
data="$here/data/levels"
[ -x "$build/engine/program" ] && [ -x "$build/bench/kq_bench_make_sequence" ] || {
  cmake --preset release >/dev/null && cmake --build --preset release -j2 --target program \
    kq_bench_make_sequence >/dev/null
}
program="$build/engine/program"

inst="$data/ruziv"
rm -rf "$data"
mkdir -p "$inst"/{database,options,results,updates,utils} "$data/out"
"$build/bench/kq_bench_make_sequence" 100000000 20261222 "$inst/database/r100m.prt"
awk -F'\t' '!/^#/ && length($2) == 6 { print $1 "\t" $2 }' /work/shared/data/enzymes.tsv \
  "$root/distribution/sources/enzymes.tsv" 2>/dev/null | sort -u -k1,1 | head -20 >"$data/six.tsv"
while IFS=$'\t' read -r name site; do printf '%s\r\n' "$site" >"$inst/database/$name.rs"; done <"$data/six.tsv"
cut -f1 "$data/six.tsv" | sed 's/$/\r/' >"$inst/database/rslist"
printf '0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n' >"$inst/options/options"
printf 'r100m\n\n' >"$data/typed.txt"

best() {  # LEVEL MODE: best wall time of 5 runs, in seconds
  local b="" i s e t
  for ((i = 0; i < 5; i++)); do
    rm -f "$inst/results/"*
    s="$(date +%s%N)"
    (cd "$inst" && KQ_SIMD="$1" KQD="$inst" KQ_DATE=2026-12-22 KQ_BEEP_MS=0 NO_COLOR=1 \
      KQ_LPT1="$data/out/lpt1" "$program" "$2" <"$data/typed.txt" >"$data/out/screen") || true
    e="$(date +%s%N)"
    t=$((e - s))
    if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b="$t"; fi
  done
  awk -v n="$b" 'BEGIN { printf "%.3f", n / 1e9 }'
}
advopt() { printf '%s\r\n' "$@" >"$inst/options/advopt"; }
printf '%-8s %14s %14s %14s %10s\n' level "1 count+20" "2 letters" "2 hidden" "3 check"
for level in avx2 ssse3 sse2 scalar; do
  advopt 0 0 0 0 0; m1="$(best "$level" 1)"; m2="$(best "$level" 2)"
  advopt 1 0 0 0 0; m2h="$(best "$level" 2)"
  m3="$(best "$level" 3)"
  printf '%-8s %12s s %12s s %12s s %8s s\n' "$level" "$m1" "$m2" "$m2h" "$m3"
done
