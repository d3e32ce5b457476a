#!/usr/bin/env bash
# Times the engine's analyses beside a plain read loop and beside peer tools.
#
#   bench/run.sh           100 MB and 1 GB random sequences, plus lambda
#   bench/run.sh --quick   100 MB and lambda only
#
# Makes its data with a fixed seed under bench/data/ (not kept in git),
# builds the release engine in build/bench (KQ_BENCH_BUILD names another
# folder), installs seqkit and EMBOSS from Debian when they are missing (a
# peer that cannot be installed is skipped), and prints one table of times,
# ratios and peak memory. See bench/README.md.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
seed=20261222
quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "usage: bench/run.sh [--quick]" >&2; exit 2 ;;
  esac
done

# --- peers and tools -------------------------------------------------------

apt_install() {  # PACKAGE: installs it from Debian, quietly; fails softly
  command -v apt-get >/dev/null || return 1
  bash "$root/scripts/apt-install.sh" "$1" >/dev/null 2>&1
}
need() {  # COMMAND PACKAGE: 0 when the command is there (installing it if needed)
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "installing $2 for $1 ..." >&2
  apt_install "$2" || true
  command -v "$1" >/dev/null 2>&1
}
have_time=0; [ -x /usr/bin/time ] || apt_install time || true; [ -x /usr/bin/time ] && have_time=1
have_seqkit=0; need seqkit seqkit && have_seqkit=1 || echo "seqkit unavailable: skipped" >&2
have_transeq=0; need transeq emboss && have_transeq=1 || echo "EMBOSS transeq unavailable: skipped" >&2

# --- build -----------------------------------------------------------------

mkdir -p "$data"
bench_build "$data/build.log" program kq_bench_read_loop kq_bench_make_sequence
program="$build/engine/program"
read_loop="$build/bench/kq_bench_read_loop"
make_sequence="$build/bench/kq_bench_make_sequence"

# --- data ------------------------------------------------------------------

mkdir -p "$data/out"
make_random() {  # NAME BYTES [fasta]
  local name="$1" bytes="$2"
  local size=-1
  [ -f "$data/$name.prt" ] && size="$(stat -c %s "$data/$name.prt")"
  if [ "$size" != "$bytes" ] || { [ "${3:-}" = fasta ] && [ ! -f "$data/$name.fa" ]; }; then
    echo "making $name ($bytes bytes, seed $seed) ..." >&2
    if [ "${3:-}" = fasta ]; then
      "$make_sequence" "$bytes" "$seed" "$data/$name.prt" "$data/$name.fa"
    else
      "$make_sequence" "$bytes" "$seed" "$data/$name.prt"
    fi
  fi
}
make_random r100m 100000000 fasta
[ "$quick" -eq 1 ] || make_random r1g 1000000000

# lambda: the distribution's sample, else the letters of the shared FASTA file
lambda_src="$(find "$root/build" -path '*/database/lambda.prt' -print -quit 2>/dev/null || true)"
if [ -n "$lambda_src" ]; then
  cp "$lambda_src" "$data/lambda.prt"
else
  for fasta in "$root/../shared/data/lambda.fasta" /work/shared/data/lambda.fasta; do
    if [ -f "$fasta" ]; then
      grep -v '^>' "$fasta" | tr -d '\r\n' | tr 'ACGT' 'acgt' >"$data/lambda.prt"
      break
    fi
  done
fi
if [ -f "$data/lambda.prt" ]; then
  { echo ">lambda"; fold -w 60 "$data/lambda.prt"; echo; } >"$data/lambda.fa"
fi
: >"$data/empty.prt"

# The first 20 six-letter sites of the enzyme table.
enzymes=""
for tsv in "$root/../shared/data/enzymes.tsv" /work/shared/data/enzymes.tsv; do
  [ -f "$tsv" ] && { enzymes="$tsv"; break; }
done
[ -n "$enzymes" ] || { echo "enzymes.tsv not found" >&2; exit 1; }
awk -F'\t' '!/^#/ && length($2) == 6 { print $1 "\t" $2 }' "$enzymes" | head -20 >"$data/sixcutters.tsv"
awk -F'\t' '{ print ">" $1; print $2 }' "$data/sixcutters.tsv" >"$data/sixcutters.fa"

# --- the installation ------------------------------------------------------

inst="$data/install/ruziv"
rm -rf "$data/install"
mkdir -p "$inst"/{database,options,results,updates,utils}
for f in r100m r1g lambda empty; do
  [ -f "$data/$f.prt" ] && ln -s "$data/$f.prt" "$inst/database/$f.prt"
done
while IFS=$'\t' read -r name site; do
  printf '%s\r\n' "$site" >"$inst/database/$name.rs"
done <"$data/sixcutters.tsv"

options() {  # the seven lines of "options": nothing printed or saved, one-letter names
  printf '0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n' >"$inst/options/options"
}
advopt() {  # HIDE SAVECOUNTS DISABLEPRECOUNTS EDITOR DOUBLE
  printf '%s\r\n' "$@" >"$inst/options/advopt"
}
sites() {  # all | none: the site list
  if [ "$1" = all ]; then
    cut -f1 "$data/sixcutters.tsv" | sed 's/$/\r/' >"$inst/database/rslist"
  else
    : >"$inst/database/rslist"
  fi
}
options

# --- timing ----------------------------------------------------------------

T=0; M=0
# measure REPS OUT CMD...: best wall time of REPS runs in seconds (T) and the
# largest peak resident set in KiB (M); standard output goes to OUT.
measure() {
  local reps="$1" out="$2"; shift 2
  local best="" peak=0 i start end t m
  for ((i = 0; i < reps; i++)); do
    rm -f "$inst/results/"*
    start="$(date +%s%N)"
    if [ "$have_time" -eq 1 ]; then
      /usr/bin/time -f '%M' -o "$data/out/time.txt" "$@" <"$data/out/typed.txt" >"$out" ||
        echo "warning: $1 ended with $?" >&2
      m="$(tail -n 1 "$data/out/time.txt")"
    else
      "$@" <"$data/out/typed.txt" >"$out" || echo "warning: $1 ended with $?" >&2
      m=0
    fi
    end="$(date +%s%N)"
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best="$t"; fi
    if [ "$m" -gt "$peak" ]; then peak="$m"; fi
  done
  T="$(awk -v n="$best" 'BEGIN { printf "%.3f", n / 1e9 }')"
  M="$peak"
}
run_engine() {  # REPS SEQUENCE MODE OUT
  printf '%s\n\n' "$2" >"$data/out/typed.txt"
  local keep="$PWD"
  cd "$inst"
  export KQD="$inst" KQ_DATE=2026-12-22 KQ_BEEP_MS=0 NO_COLOR=1 KQ_LPT1="$data/out/lpt1.txt"
  measure "$1" "$4" "$program" "$3"
  unset KQD KQ_DATE KQ_BEEP_MS NO_COLOR KQ_LPT1
  cd "$keep"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
row() { printf '%-34s %-7s %9s %9s %8s   %s\n' "$@"; }

rows=()
add() { rows+=("$(row "$@")"); }

sets=(r100m)
[ "$quick" -eq 1 ] || sets+=(r1g)
[ -f "$data/lambda.prt" ] && sets+=(lambda)

declare -A rss_empty
for mode_name in composition search translation check; do rss_empty[$mode_name]=0; done

# Peak memory of each analysis on the empty file, the base for the 1 GB figures.
advopt 0 0 0 0 0; sites none; run_engine 1 empty 1 /dev/null; rss_empty[composition]=$M
advopt 0 0 1 0 0; sites all; run_engine 1 empty 1 /dev/null; rss_empty[search]=$M
advopt 1 0 0 0 0; run_engine 1 empty 2 /dev/null; rss_empty[translation]=$M
run_engine 1 empty 3 /dev/null; rss_empty[check]=$M

rss_rows=()
for set in "${sets[@]}"; do
  file="$data/$set.prt"
  size="$(stat -c %s "$file")"
  reps=3
  "$read_loop" "$file" >/dev/null  # into the page cache, the same for every contender
  measure "$reps" /dev/null "$read_loop" "$file"; t_read="$T"
  add "read loop (1 MiB read())" "$set" "$t_read" "" "" ""

  advopt 0 0 0 0 0; sites none
  run_engine "$reps" "$set" 1 /dev/null
  add "composition (mode 1, no sites)" "$set" "$T" "$(ratio "$T" "$t_read")" "<= 2" "x read loop"
  [ "$set" = r1g ] && rss_rows+=("$(row "peak RSS composition" "$set" "$M" "${rss_empty[composition]}" "$((M - rss_empty[composition]))" "KiB more than empty (<= 8192)")")

  run_engine "$reps" "$set" 3 /dev/null
  add "source check (mode 3, clean)" "$set" "$T" "$(ratio "$T" "$t_read")" "<= 2" "x read loop"
  [ "$set" = r1g ] && rss_rows+=("$(row "peak RSS source check" "$set" "$M" "${rss_empty[check]}" "$((M - rss_empty[check]))" "KiB more than empty (<= 8192)")")

  advopt 1 0 0 0 0
  run_engine "$reps" "$set" 2 /dev/null
  add "translation, sequence hidden" "$set" "$T" "$(ratio "$T" "$t_read")" "<= 3" "x read loop"
  [ "$set" = r1g ] && rss_rows+=("$(row "peak RSS translation" "$set" "$M" "${rss_empty[translation]}" "$((M - rss_empty[translation]))" "KiB more than empty (<= 8192)")")

  advopt 0 0 1 0 0; sites all
  run_engine "$reps" "$set" 1 "$data/out/search-$set.txt"
  t_search="$T"
  hits="$(grep -c ' position$' "$data/out/search-$set.txt" || true)"
  add "site search, 20 six-cutters" "$set" "$T" "$(ratio "$T" "$t_read")" "<= 8" "x read loop ($hits hits)"
  [ "$set" = r1g ] && rss_rows+=("$(row "peak RSS site search" "$set" "$M" "${rss_empty[search]}" "$((M - rss_empty[search]))" "KiB more than empty (<= 8192)")")

  if [ "$set" != r1g ]; then
    fasta="$data/$set.fa"
    if [ "$have_seqkit" -eq 1 ] && [ -f "$fasta" ]; then
      measure "$reps" "$data/out/seqkit-$set.txt" seqkit locate -P -f "$data/sixcutters.fa" "$fasta"
      seqkit_hits=$(($(wc -l <"$data/out/seqkit-$set.txt") - 1))
      add "  seqkit locate -P (peer)" "$set" "$T" "$(ratio "$T" "$t_search")" ">= 10" "x the engine's search ($seqkit_hits hits)"
    fi
    advopt 0 0 0 0 0
    run_engine "$reps" "$set" 2 "$data/out/screen-$set.txt"
    t_shown="$T"
    add "translation, shown, screen to file" "$set" "$T" "$(ratio "$T" "$t_read")" "" "x read loop"
    if [ "$have_transeq" -eq 1 ] && [ -f "$fasta" ]; then
      measure "$reps" /dev/null transeq -sequence "$fasta" -outseq "$data/out/transeq-$set.pep" -auto
      add "  EMBOSS transeq (peer)" "$set" "$T" "$(ratio "$T" "$t_shown")" ">= 10" "x the engine's translation"
    fi
  fi
  echo "done: $set ($size bytes)" >&2
done

echo
echo "KQ engine benchmarks ($(date -u +%Y-%m-%d), $(nproc) cores, release build)"
row "analysis" "data" "seconds" "ratio" "target" ""
for r in "${rows[@]}"; do echo "$r"; done
if [ "${#rss_rows[@]}" -gt 0 ]; then
  echo
  row "memory" "data" "KiB" "empty" "more" ""
  for r in "${rss_rows[@]}"; do echo "$r"; done
else
  echo
  echo "peak RSS (KiB) on the empty file: composition ${rss_empty[composition]}, search ${rss_empty[search]}, translation ${rss_empty[translation]}, check ${rss_empty[check]}"
fi
