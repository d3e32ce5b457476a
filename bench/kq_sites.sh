#!/usr/bin/env bash
# Times `kq sites` (and `kq digest`) beside a plain read loop and the peers:
# seqkit locate (both strands, its default), seqkit locate --degenerate, and
# EMBOSS restrict with the same enzymes (kq's table in its data format).
#
#   bench/kq_sites.sh           100 MB and 1 GB random FASTA, 1,000 records of 100 kB
#   bench/kq_sites.sh --quick   100 MB only
#   bench/kq_sites.sh --kq-only the kq rows alone (no peers)
#
# Data under bench/data/kq-sites/ (fixed seed, not in git). Times are the
# best of 3 runs (KQ_BENCH_RUNS); a run of more than a minute (the peers')
# is not repeated, and a peer is stopped after 20 minutes (KQ_BENCH_LIMIT
# seconds). Every output goes to a file under bench/data/kq-sites/out/.
# See bench/README.md.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data/kq-sites"
out="$data/out"
seed=20270101
runs="${KQ_BENCH_RUNS:-3}"
limit="${KQ_BENCH_LIMIT:-1200}"
quick=0
peers=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --kq-only) peers=0 ;;
    *) echo "usage: bench/kq_sites.sh [--quick] [--kq-only]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"

bench_build "$data/build.log" kq kq_bench_read_loop kq_bench_make_sequence
kq="$build/kq/kq"
read_loop="$build/bench/kq_bench_read_loop"
have_seqkit=0; command -v seqkit >/dev/null && have_seqkit=$peers || echo "seqkit missing: skipped" >&2
have_restrict=0; command -v restrict >/dev/null && have_restrict=$peers || echo "EMBOSS missing: skipped" >&2
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: time)" >&2; exit 1; }

# --- data ------------------------------------------------------------------
make_fasta() {  # NAME BYTES
  if [ ! -f "$data/$1.fa" ]; then
    echo "making $1.fa ($2 bases, seed $seed) ..." >&2
    "$build/bench/kq_bench_make_sequence" "$2" "$seed" "$data/$1.prt" "$data/$1.fa"
    rm -f "$data/$1.prt"
  fi
}
make_fasta r100m 100000000
[ "$quick" -eq 1 ] || make_fasta r1g 1000000000
if [ ! -f "$data/small1000.fa" ]; then  # the 100 MB letters as 1,000 records of 100 kB
  awk 'NR > 1 { if ((NR - 2) % 1667 == 0) printf ">r%d\n", (NR - 2) / 1667 + 1; print }' \
    "$data/r100m.fa" >"$data/small1000.fa"
fi
: >"$data/empty.fa"

six=EcoRI,BamHI,HindIII,XbaI,SalI,PstI,SacI,KpnI,SmaI,XhoI,NcoI,NdeI,SpeI,NheI,ApaI,BglII,ClaI,EcoRV,HpaI,SphI
# 30 commercial enzymes whose sites hold ambiguity codes (the first by name).
ambiguous="$("$kq" enzymes --commercial --format tsv |
  awk -F'\t' 'NR > 1 && $2 ~ /[^ACGT]/ && n < 30 { printf "%s%s", (n++ ? "," : ""), $1 }')"
sites_of() {  # LIST: the sites of those enzymes, comma-separated
  "$kq" enzymes --format tsv | awk -F'\t' -v list="$1" '
    BEGIN { n = split(list, a, ","); for (i = 1; i <= n; i++) want[a[i]] = 1 }
    NR > 1 && ($1 in want) { printf "%s%s", (c++ ? "," : ""), $2 }'
}
restrict_data() {  # LIST FILE: those enzymes in restrict's data format
  "$kq" enzymes --format tsv | awk -F'\t' -v list="$1" '
    function e(v) { return v <= 0 ? v - 1 : v }
    BEGIN { n = split(list, a, ","); for (i = 1; i <= n; i++) want[a[i]] = 1 }
    NR > 1 && ($1 in want) {
      split($4, t, ","); split($5, b, ","); two = ($4 ~ /,/)
      printf "%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\n", $1, $2, $3, two ? 4 : 2, $6 == "blunt",
        e(t[1]), e(b[1]), two ? e(t[2]) : 0, two ? e(b[2]) : 0 }' >"$2"
}
restrict_data "$six" "$data/six.dat"
restrict_data "$ambiguous" "$data/ambiguous.dat"

# --- timing ----------------------------------------------------------------
T=0; M=0
# measure REPS OUTFILE CMD...: best wall time of REPS runs in seconds (T),
# the largest peak resident set in KiB (M).
measure() {
  local reps="$1" file="$2"; shift 2
  local best="" peak=0 i start end t m
  for ((i = 0; i < reps; i++)); do
    start="$(date +%s%N)"
    /usr/bin/time -f '%M' -o "$out/time.txt" "$@" >"$file" 2>"$out/stderr.txt" ||
      echo "warning: $1 ended with $?" >&2
    end="$(date +%s%N)"
    m="$(tail -n 1 "$out/time.txt" | grep -o '^[0-9]*$' || echo 0)"
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best="$t"; fi
    if [ "$m" -gt "$peak" ]; then peak="$m"; fi
    [ "$t" -gt 60000000000 ] && break  # a minute: once is enough
  done
  T="$(awk -v n="$best" 'BEGIN { printf "%.3f", n / 1e9 }')"
  M="$peak"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }
rows=()
row() { rows+=("$(printf '| %s | %s | %s s | %s | %s |' "$@")"); }

for set in r100m r1g small1000; do
  [ "$quick" -eq 1 ] && [ "$set" != r100m ] && continue
  file="$data/$set.fa"
  cat "$file" >/dev/null  # into the page cache
  measure "$runs" /dev/null "$read_loop" "$file"; loop="$T"
  row "plain read() loop" "$set" "$loop" "1" ""
  for kind in six ambiguous; do
    list="$six"; [ "$kind" = ambiguous ] && list="$ambiguous"
    label="20 six-cutters"; [ "$kind" = ambiguous ] && label="30 ambiguous enzymes"
    measure "$runs" "$out/kq-$kind-$set.tsv" "$kq" sites -e "$list" --format tsv -q -j 1 "$file"
    j1="$T"; hits="$(($(wc -l <"$out/kq-$kind-$set.tsv") - 1))"
    row "kq sites, $label, -j 1" "$set" "$j1" "$(ratio "$j1" "$loop")x the loop" "$hits rows"
    [ "$set" = r1g ] && { measure 1 /dev/null "$kq" sites -e "$list" -q -j 1 "$data/empty.fa"; empty="$M"
      measure 1 /dev/null "$kq" sites -e "$list" --format tsv -q -j 1 "$file"
      row "kq sites, $label, -j 1, peak RSS" "$set" "-" "$M KiB" "$((M - empty)) KiB over an empty input"; }
    measure "$runs" "$out/kq-$kind-$set-j8.tsv" "$kq" sites -e "$list" --format tsv -q -j 8 "$file"
    cmp -s "$out/kq-$kind-$set.tsv" "$out/kq-$kind-$set-j8.tsv" || echo "warning: -j 8 output differs" >&2
    row "kq sites, $label, -j 8" "$set" "$T" "$(ratio "$j1" "$T")x faster than -j 1" ""
    if [ "$have_seqkit" -eq 1 ] && [ "$set" != small1000 ]; then
      degenerate=(); [ "$kind" = ambiguous ] && degenerate=(--degenerate)
      measure "$runs" "$out/seqkit-$kind-$set.tsv" timeout "$limit" seqkit locate -i "${degenerate[@]}" \
        -p "$(sites_of "$list")" "$file"
      if awk -v t="$T" -v l="$limit" 'BEGIN { exit !(t < l) }'; then
        row "seqkit locate ${degenerate[*]}, $label" "$set" "$T" "$(ratio "$T" "$j1")x kq -j 1" \
          "$(($(wc -l <"$out/seqkit-$kind-$set.tsv") - 1)) rows (palindromes twice)"
      else
        row "seqkit locate ${degenerate[*]}, $label" "$set" ">$limit" "did not finish" ""
      fi
    fi
    if [ "$have_restrict" -eq 1 ] && [ "$set" != small1000 ]; then
      measure "$runs" /dev/null timeout "$limit" restrict -sequence "$file" -enzymes "$list" \
        -datafile "$data/$kind.dat" -sitelen 2 -nolimit -rformat excel \
        -outfile "$out/restrict-$kind-$set.txt" -auto
      if [ -s "$out/restrict-$kind-$set.txt" ] && grep -q "Total_sequences\|^SeqName" "$out/restrict-$kind-$set.txt"; then
        row "EMBOSS restrict, $label" "$set" "$T" "$(ratio "$T" "$j1")x kq -j 1" \
          "$(($(wc -l <"$out/restrict-$kind-$set.txt") - 1)) rows, $M KiB peak"
      else
        row "EMBOSS restrict, $label" "$set" ">$limit" "did not finish" ""
      fi
    fi
  done
done

echo
echo "| what | input | best of $runs | ratio | notes |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
