#!/usr/bin/env bash
# Times kq under the workflow engines: the Snakemake workflow over 200 samples
# of 1 MB with --cores 1, 4 and all, beside kq's own time for the same jobs
# run one after another; cwltool (the CWL workflow) and GNU parallel over
# the same jobs give their overhead per job.
#
#   bench/workflows.sh                200 samples
#   bench/workflows.sh --samples N    N samples instead
#   bench/workflows.sh --repeats N    best and worst of N runs (3)
#
# Builds kq in build/bench (KQ_BENCH_BUILD names another folder), makes the
# samples with a fixed seed under bench/data/workflows/ (not kept in git) and
# prints one table. See bench/README.md, "Workflows".
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
samples=200
while [ $# -gt 0 ]; do
  case "$1" in
    --samples) samples="$2"; shift 2 ;;
    --repeats) repeats_wanted="$2"; shift 2 ;;
    *) echo "usage: bench/workflows.sh [--samples N] [--repeats N]" >&2; exit 2 ;;
  esac
done
data="$here/data/workflows"
cores_all="$(nproc)"
enzymes="EcoRI,BamHI,HindIII"

mkdir -p "$data"
bench_build "$data/build.log" kq kq_bench_make_sequence
kq_dir="$build/kq"
make_sequence="$build/bench/kq_bench_make_sequence"
export PATH="$kq_dir:$PATH"

# --- samples: N FASTA files of 1,000,000 random bases, seeds 1..N ----------
mkdir -p "$data/samples"
for i in $(seq 1 "$samples"); do
  name="$(printf 's%03d' "$i")"
  [ -s "$data/samples/$name.fa" ] ||
    "$make_sequence" 1000000 "$i" /dev/null "$data/samples/$name.fa"
done
# Samples beyond N from an earlier, larger run would join the workflow.
find "$data/samples" -name 's*.fa' | sort | tail -n +"$((samples + 1))" | xargs -r rm -f
jobs_per_sample=4

now() { date +%s.%N; }
repeats="${repeats_wanted:-3}"
# timed FUNCTION ARGS...: runs it $repeats times; sets best and worst (s).
timed() {
  local start end t i
  best=""; worst=""
  for i in $(seq 1 "$repeats"); do
    start="$(now)"; "$@"; end="$(now)"
    t="$(seconds "$start" "$end")"
    best="$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')"
    worst="$(awk -v a="$worst" -v b="$t" 'BEGIN { print (a == "" || b > a) ? b : a }')"
  done
}
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
per_job_ms() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.1f", 1000 * t / n }'; }
rows=()
row() { rows+=("$(printf '| %s | %s | %s |' "$1" "$2" "$3")"); }

# kq_jobs FIRST_N: the workflow's four kq commands on the first N samples,
# one after another, each with one thread, outputs to a scratch folder.
kq_jobs() {
  local out="$data/kq-alone" f name
  rm -rf "$out"; mkdir -p "$out"
  for f in $(find "$data/samples" -name 's*.fa' | sort | head -n "$1"); do
    name="$(basename "$f" .fa)"
    kq composition --format tsv -j 1 -o "$out/$name.composition.tsv" "$f"
    kq sites -e "$enzymes" --format bed -j 1 -o "$out/$name.sites.bed" "$f"
    kq digest -e "$enzymes" --format tsv -j 1 -o "$out/$name.digest.tsv" "$f"
    kq translate --frames 6 -j 1 -o "$out/$name.translate.faa" "$f"
  done
}

echo "kq alone over $samples samples ..." >&2
timed kq_jobs "$samples"
kq_all="$best"
row "kq alone, $((samples * jobs_per_sample)) jobs one after another" "$best-$worst s" \
  "$(per_job_ms "$kq_all" $((samples * jobs_per_sample))) ms a job"

# --- Snakemake ---------------------------------------------------------------
if command -v snakemake >/dev/null; then
  cat >"$data/config.yaml" <<EOF
samples: $data/samples
results: results
enzymes: [EcoRI, BamHI, HindIII]
circular: []
threads: 1
EOF
  smk_run() {
    rm -rf "$data/smk"
    snakemake --snakefile "$root/workflow/Snakefile" --configfile "$data/config.yaml" \
      --directory "$data/smk" --cores "$1" --quiet >"$data/smk-$1.log" 2>&1
  }
  for cores in 1 4 "$cores_all"; do
    echo "snakemake --cores $cores ..." >&2
    timed smk_run "$cores"
    if [ "$cores" = 1 ]; then
      smk1="$best"
      overhead="$(awk -v t="$best" -v k="$kq_all" -v n=$((samples * jobs_per_sample + 1)) \
        'BEGIN { printf "%.1f ms a job more than kq alone", 1000 * (t - k) / n }')"
    else
      overhead="$(awk -v a="$smk1" -v t="$best" 'BEGIN { printf "%.2fx the speed of --cores 1", a / t }')"
    fi
    row "snakemake --cores $cores, $((samples * jobs_per_sample + 1)) jobs" "$best-$worst s" "$overhead"
  done
  cmp -s <(cut -f1 "$data/smk/results/summary.tsv" | tail -n +2) \
         <(find "$data/samples" -name 's*.fa' -printf '%f\n' | sed 's/\.fa$//' | sort) ||
    { echo "the merged table does not list every sample" >&2; exit 1; }
else
  echo "snakemake missing: skipped" >&2
fi

# --- cwltool -----------------------------------------------------------------
if command -v cwltool >/dev/null; then
  job="$data/cwl-job.yml"
  { echo "sequences:"
    find "$data/samples" -name 's*.fa' | sort |
      sed 's/.*/  - {class: File, path: &}/'
    echo "threads: 1"; } >"$job"
  cwl_run() {
    local flag=()
    [ "$1" = parallel ] && flag=(--parallel)
    rm -rf "$data/cwl-out"
    cwltool "${flag[@]}" --quiet --outdir "$data/cwl-out" "$root/cwl/samples.cwl" "$job" \
      >"$data/cwl-$1.log" 2>&1
  }
  for mode in serial parallel; do
    echo "cwltool ($mode) ..." >&2
    timed cwl_run "$mode"
    if [ "$mode" = serial ]; then
      cwl1="$best"
      overhead="$(awk -v t="$best" -v k="$kq_all" -v n=$((samples * jobs_per_sample + 1)) \
        'BEGIN { printf "%.1f ms a job more than kq alone", 1000 * (t - k) / n }')"
    else
      overhead="$(awk -v a="$cwl1" -v t="$best" 'BEGIN { printf "%.2fx the speed of serial", a / t }')"
    fi
    row "cwltool $mode, $((samples * jobs_per_sample + 1)) jobs" "$best-$worst s" "$overhead"
  done
  if [ -f "$data/smk/results/summary.tsv" ] &&
     ! cmp -s "$data/cwl-out/summary.tsv" "$data/smk/results/summary.tsv"; then
    echo "cwltool and snakemake wrote different merged tables" >&2; exit 1
  fi
else
  echo "cwltool missing: skipped" >&2
fi

# --- GNU parallel --------------------------------------------------------------
if command -v parallel >/dev/null; then
  par_run() {
    rm -rf "$data/par"; mkdir -p "$data/par"
    find "$data/samples" -name 's*.fa' | sort | parallel -j "$1" --plus \
      "kq composition --format tsv -j 1 -o $data/par/{/..}.composition.tsv {} &&
       kq sites -e $enzymes --format bed -j 1 -o $data/par/{/..}.sites.bed {} &&
       kq digest -e $enzymes --format tsv -j 1 -o $data/par/{/..}.digest.tsv {} &&
       kq translate --frames 6 -j 1 -o $data/par/{/..}.translate.faa {}"
  }
  for j in 1 "$cores_all"; do
    echo "parallel -j $j ..." >&2
    timed par_run "$j"
    if [ "$j" = 1 ]; then
      overhead="$(awk -v t="$best" -v k="$kq_all" -v n="$samples" \
        'BEGIN { printf "%.1f ms a sample more than kq alone", 1000 * (t - k) / n }')"
    else
      overhead="$(awk -v t="$best" -v k="$kq_all" 'BEGIN { printf "%.2fx the speed of kq alone", k / t }')"
    fi
    row "parallel -j $j, $samples samples of 4 commands" "$best-$worst s" "$overhead"
  done
fi

echo
echo "| run | wall time, best-worst of $repeats | per job |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
