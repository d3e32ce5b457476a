#!/usr/bin/env bash
# Times kq beside its peers, and with one thread beside eight.
#
#   bench/kq.sh           100 MB and 1 GB random FASTA, plus 1,000 records of 100 kB
#   bench/kq.sh --quick   100 MB and the 1,000 records only
#
# Builds kq and kq_bench_make_sequence in build/bench (KQ_BENCH_BUILD names
# another folder), makes its data with fixed seeds under bench/data/kq/ (not
# kept in git), reads every file into the page cache, and prints one table:
# best of 3 wall-clock times, the peer's time over kq's, -j 1 over -j 8, and
# the peak resident memory of a run on the 1 GB file less that of a run on
# an empty file. Outputs go to /dev/null for kq and the peers alike.
# EMBOSS transeq runs on the 100 MB file only unless --transeq-1g is given
# (it takes minutes there). See bench/README.md.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data/kq"
quick=0
transeq_1g=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --transeq-1g) transeq_1g=1 ;;
    *) echo "usage: bench/kq.sh [--quick] [--transeq-1g]" >&2; exit 2 ;;
  esac
done
command -v seqkit >/dev/null || echo "note: seqkit is missing (Debian: seqkit); its rows are skipped" >&2
command -v transeq >/dev/null || echo "note: transeq is missing (Debian: emboss); its rows are skipped" >&2
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (Debian: time)" >&2; exit 1; }

mkdir -p "$data"
bench_build "$data/build.log" kq kq_bench_make_sequence
kq="$build/kq/kq"
make="$build/bench/kq_bench_make_sequence"

# --- data --------------------------------------------------------------------
fasta() {  # NAME BYTES SEED: one record of BYTES random letters, 60 a line
  local file="$data/$1.fa"
  if [ ! -f "$file.done" ]; then
    "$make" "$2" "$3" "$data/$1.prt" "$file"
    rm -f "$data/$1.prt"
    touch "$file.done"
  fi
}
fasta r100m 100000000 20270101
[ "$quick" -eq 1 ] || fasta r1g 1000000000 20270102
if [ ! -f "$data/small.fa.done" ]; then
  fasta small-one 100000000 20270103
  # The same letters as 1,000 records of 100,000 bases.
  awk 'NR > 1 { line = line $0; while (length(line) >= 100000) {
         printf ">rec%d\n", ++n; s = substr(line, 1, 100000); line = substr(line, 100001)
         for (i = 1; i <= 100000; i += 60) print substr(s, i, 60) } }' "$data/small-one.fa" >"$data/small.fa"
  rm -f "$data/small-one.fa" "$data/small-one.fa.done"
  touch "$data/small.fa.done"
fi
: >"$data/empty.fa"
for f in "$data"/*.fa; do cat "$f" >/dev/null; done

# --- timing ------------------------------------------------------------------
best() {  # COMMAND...: best of 3 wall-clock seconds; sets rss (KiB) of that run
  local b="" r="" t m
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$data/time.txt" "$@" >/dev/null 2>"$data/err.txt" ||
      { echo "failed: $* ($(tail -1 "$data/err.txt"))" >&2; return 1; }
    read -r t m <"$data/time.txt"
    if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b="$t"; r="$m"; fi
  done
  rss="$r"
  echo "$b"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }

printf '%-44s %9s %9s %9s %9s %9s\n' "row" "kq -j 1" "kq -j 8" "peer" "peer/kq8" "j1/j8"
row() {  # LABEL FILE PEER-COMMAND|"" KQ-ARGS...
  local label="$1" file="$2" peer="$3"
  shift 3
  local one eight p="-" pr="-"
  one=$(best "$kq" "$@" -q -j 1 "$file")
  eight=$(best "$kq" "$@" -q -j 8 "$file")
  if [ -n "$peer" ]; then
    p=$(best bash -c "$peer") && pr=$(ratio "$p" "$eight")
  fi
  printf '%-44s %8ss %8ss %8ss %9s %9s\n' "$label" "$one" "$eight" "$p" "$pr" "$(ratio "$one" "$eight")"
}
seqkit_composition() { command -v seqkit >/dev/null && echo "seqkit fx2tab -n -l -B A -B C -B G -B T '$1' >/dev/null"; }
transeq_six() { command -v transeq >/dev/null && echo "transeq -sequence '$1' -outseq /dev/null -frame 6 -auto"; }

sizes=(r100m)
[ "$quick" -eq 1 ] || sizes+=(r1g)
for s in "${sizes[@]}"; do
  f="$data/$s.fa"
  row "composition, $s" "$f" "$(seqkit_composition "$f" || true)" composition
  peer=""
  if [ "$s" = r100m ] || [ "$transeq_1g" -eq 1 ]; then peer="$(transeq_six "$f" || true)"; fi
  row "translate --frames 6, $s" "$f" "$peer" translate --frames 6
done
f="$data/small.fa"
row "composition, 1,000 records of 100 kB" "$f" "$(seqkit_composition "$f" || true)" composition
row "translate --frames 6, 1,000 records" "$f" "$(transeq_six "$f" || true)" translate --frames 6

# --- memory --------------------------------------------------------------------
if [ "$quick" -eq 0 ]; then
  echo
  printf '%-44s %12s %12s %12s\n' "peak RSS, 1 GB less empty file" "-j 1" "-j 8" ""
  for args in "composition" "translate --frames 6"; do
    line=""
    for j in 1 8; do
      # shellcheck disable=SC2086
      best "$kq" $args -q -j "$j" "$data/empty.fa" >/dev/null; empty="$rss"
      # shellcheck disable=SC2086
      best "$kq" $args -q -j "$j" "$data/r1g.fa" >/dev/null; full="$rss"
      line+=$(printf ' %9.1f MiB' "$(awk -v a="$full" -v b="$empty" 'BEGIN { print (a - b) / 1024 }')")
    done
    printf '%-44s%s\n' "$args" "$line"
  done
fi
