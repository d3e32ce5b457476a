#!/usr/bin/env bash
# Runs beside each other on one installation: what sharing the daily result
# file costs a run, and what running eight at once gains.
#
#   bench/parallel.sh            8 sequences of 25 MB
#   bench/parallel.sh --quick    8 sequences of 5 MB
#
# Builds the release engine and kq_bench_append in build/bench (as
# bench/run.sh does; KQ_BENCH_BUILD names another folder), makes eight random
# sequences with fixed seeds under bench/data/parallel/, lays out one
# installation whose site list is the first 20 six-letter sites of the
# enzyme table, and times mode 1 (composition and search) over the eight
# files one after the other and all eight at once (best of 3 each). It then
# checks that the daily result file of the parallel runs holds every run's
# block whole, equal to the block the same run writes alone. Last, it prints
# kq_bench_append's table: the same block appended by a plain text file and
# by the shared block writer, lock free and lock held by another run.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data/parallel"
bytes=25000000
for arg in "$@"; do
  case "$arg" in
    --quick) bytes=5000000 ;;
    *) echo "usage: bench/parallel.sh [--quick]" >&2; exit 2 ;;
  esac
done
runs=8

mkdir -p "$data"
bench_build "$data/build.log" program kq_bench_make_sequence kq_bench_append
program="$build/engine/program"

enzymes=""
for tsv in "$root/../shared/data/enzymes.tsv" /work/shared/data/enzymes.tsv; do
  [ -f "$tsv" ] && { enzymes="$tsv"; break; }
done
[ -n "$enzymes" ] || { echo "enzymes.tsv not found" >&2; exit 1; }

inst="$data/install/ruziv"
rm -rf "$data/install"
mkdir -p "$inst"/{database,options,results,updates,utils}
for ((i = 0; i < runs; i++)); do
  file="$data/p$i.prt"
  if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" != "$bytes" ]; then
    "$build/bench/kq_bench_make_sequence" "$bytes" $((20261224 + i)) "$file"
  fi
  ln -s "$file" "$inst/database/p$i.prt"
  cat "$file" >/dev/null  # into the page cache
done
awk -F'\t' '!/^#/ && length($2) == 6 { print $1 "\t" $2 }' "$enzymes" | head -20 |
  while IFS=$'\t' read -r name site; do
    printf '%s\r\n' "$site" >"$inst/database/$name.rs"
    printf '%s\r\n' "$name" >>"$inst/database/rslist"
  done
printf '0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n' >"$inst/options/options"
printf '0\r\n0\r\n0\r\n0\r\n0\r\n' >"$inst/options/advopt"

export KQD="$inst" KQ_DATE=2026-12-22 KQ_BEEP_MS=0 NO_COLOR=1 KQ_LPT1="$data/lpt1.txt"
cd "$inst"
daily="$inst/results/22-12-26.res"
one() { printf 'p%s\n\n' "$1" | "$program" 1 >/dev/null; }
now() { date +%s%N; }
ms() { awk -v n="$1" 'BEGIN { printf "%.0f", n / 1e6 }'; }

# Each run alone, for its block.
for ((i = 0; i < runs; i++)); do
  rm -f "$daily"
  one "$i"
  mv "$daily" "$data/alone-$i.res"
done

best_seq=""; best_par=""
for rep in 1 2 3; do
  rm -f "$daily"
  start="$(now)"
  for ((i = 0; i < runs; i++)); do one "$i"; done
  t=$(($(now) - start))
  if [ -z "$best_seq" ] || [ "$t" -lt "$best_seq" ]; then best_seq="$t"; fi

  rm -f "$daily"
  start="$(now)"
  for ((i = 0; i < runs; i++)); do one "$i" & done
  wait
  t=$(($(now) - start))
  if [ -z "$best_par" ] || [ "$t" -lt "$best_par" ]; then best_par="$t"; fi
done

# The last parallel daily file: every block whole and equal to its run's
# block alone (blocks start with the 25 hyphens before "Protein: ").
rm -f "$data"/block-*.res
awk -v out="$data/block-" '
  { lines[NR] = $0 }
  END {
    name = ""
    for (n = 1; n <= NR; n++) {
      if (lines[n] == "-------------------------\r" && n < NR && lines[n + 1] ~ /^Protein: /) {
        name = lines[n + 1]; sub(/^Protein: /, "", name); sub(/\r$/, "", name)
      }
      printf "%s\n", lines[n] >> (out name ".res")
    }
  }' "$daily"
whole=0
for ((i = 0; i < runs; i++)); do
  cmp -s "$data/block-p$i.res" "$data/alone-$i.res" && whole=$((whole + 1))
done

size_mb="$(awk -v b="$bytes" 'BEGIN { printf "%.0f", b / 1e6 }')"
echo "mode 1, 20 six-cutters, $runs sequences of $size_mb MB, $(nproc) processors (best of 3):"
printf '  one after the other: %6s ms\n' "$(ms "$best_seq")"
printf '  all at once:         %6s ms  (%s x faster)\n' "$(ms "$best_par")" \
  "$(awk -v a="$best_seq" -v b="$best_par" 'BEGIN { printf "%.1f", a / b }')"
printf '  daily result file:   %s bytes, %s of %s blocks whole and equal to the run alone\n' \
  "$(stat -c %s "$daily")" "$whole" "$runs"
echo
echo "appending one block (kq_bench_append, best of 7):"
mkdir -p "$data/append"
"$build/bench/kq_bench_append" "$data/append"
[ "$whole" -eq "$runs" ]
