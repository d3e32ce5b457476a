#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS, two at a time; the
# kernel targets run again for a third of that with the vector level capped
# at ssse3 and at scalar (KQ_SIMD), so the narrower forms are fuzzed too.
#   fuzz/run.sh [SECONDS] [TARGET...]     (30 seconds, every target)
# The corpus of each target lives in build/fuzz/corpus/TARGET, seeded from
# the distribution's files and kept between runs; an input that crashes or
# breaks a check is saved in build/fuzz/artifacts/ and ends the run with
# exit code 1. KQ_FUZZ_PARALLEL sets how many targets run at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-30}"
shift || true
build="$root/build/fuzz"
parallel="${KQ_FUZZ_PARALLEL:-2}"

bash "$here/deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"

targets=("$@")
if ((${#targets[@]} == 0)); then
    for bin in "$build"/*_fuzz; do targets+=("$(basename "$bin")"); done
fi
runs=()
for name in "${targets[@]}"; do
    runs+=("$name")
    case "$name" in
        site_search_fuzz | composition_fuzz | translation_fuzz | site_scanner_fuzz)
            runs+=("$name@ssse3" "$name@scalar") ;;
    esac
done

# --- seeds from the distribution ------------------------------------------
sources="$root/distribution/sources"
laid_out="$root/build/release/distribution/ruziv"   # after the main build
seed() {  # seed TARGET NAME PREFIX FILE: FILE's bytes after PREFIX
    local dir="$build/corpus/$1"
    mkdir -p "$dir"
    [[ -f "$4" ]] || return 0
    { printf '%b' "$3"; cat "$4"; } >"$dir/seed-$2"
}
seed_text() {  # seed_text TARGET NAME TEXT
    mkdir -p "$build/corpus/$1"
    printf '%b' "$3" >"$build/corpus/$1/seed-$2"
}
lambda_lines="$build/lambda-bases"
# awk reads the whole file: `head` would end the pipe early, and the writer's
# SIGPIPE fails the script under pipefail whenever it is still writing then.
awk '!/^>/ { if (n++ < 60) print }' "$sources/lambda.fasta" | tr -d '\n' | tr 'ACGT' 'acgt' \
    >"$lambda_lines"

for f in options advopt; do seed options_number_fuzz "$f" "" "$laid_out/options/$f"; done
seed_text options_number_fuzz default '0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n'
seed_text options_number_fuzz signs ' +12 x\r\n-32768\r\n99999999999\r\n\x1a7\r\n'
for f in readme.txt log.upd enzymes.tsv; do
    seed text_line_fuzz "$f" '\x50' "$sources/$f"
    seed append_fuzz "$f" '\x07' "$sources/$f"
done
seed_text append_fuzz marked '\x03a\r\nb\x1a\x1a\r\nnew'
seed site_list_fuzz rslist "" "$laid_out/database/rslist"
for f in EcoRI BamHI NotI; do seed site_list_fuzz "$f" "" "$laid_out/database/$f.rs"; done
seed site_list_fuzz enzymes "" "$sources/enzymes.tsv"
seed help_file_fuzz helpdos '\x51' "$sources/helpdos.hlp"
seed help_file_fuzz narrow '\x0b' "$sources/helpdos.hlp"
seed site_search_fuzz lambda '\x01\x40\x00\x03\x06gaattc\x06ggatcc\x04gatc\x00\x10' "$lambda_lines"
seed site_scanner_fuzz lambda '\x01\x03\x06GAATTC\x0bGCCNNNNNGGC\x05GGATG\x40' "$lambda_lines"
seed composition_fuzz lambda '\x01\x01\x00\x10\x00\x20' "$lambda_lines"
seed translation_fuzz lambda '\x03\x01\x00\x00\x01\x00\x02\x00\x20' "$lambda_lines"
seed fasta_records_fuzz lambda '\x10' "$sources/lambda.fasta"
seed_text fasta_records_fuzz records '\x05>one a\r\nAC\n;c\n>two\rGG\n  >x\n>'
seed sequence_records_fuzz lambda '\x10' "$sources/lambda.fasta"
seed_text sequence_records_fuzz records '\x05>one a\r\nAC\n;c\n>two\rGG\n  >x\n\n>\nA\x00'
seed gzip_input_fuzz lambda '\x20\x06\xff\xff\x00' "$sources/lambda.fasta"
seed_text gzip_input_fuzz cut '\x07\x01\x30\x00\x00>a\nACGTACGTACGTACGT\n>b\nGG\n'

# --- the runs ---------------------------------------------------------------
mkdir -p "$build/artifacts" "$build/logs"
run_one() {  # run_one TARGET[@LEVEL]
    local run="$1" name="${1%@*}" level="" time="$seconds" max_len=4096
    if [[ "$run" == *@* ]]; then
        level="${run#*@}"
        time=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
    fi
    [[ "$name" == help_file_fuzz ]] && max_len=65536
    local log="$build/logs/${run/@/-}.log"
    if env ${level:+KQ_SIMD=$level} "$build/$name" "$build/corpus/$name" \
        -max_total_time="$time" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/${run/@/-}-" >"$log" 2>&1; then
        echo "fuzz: $run: $(grep -o 'number_of_executed_units: [0-9]*' "$log" |
            grep -o '[0-9]*') inputs in ${time} s, nothing found"
    else
        echo "fuzz: $run FAILED; the end of its log ($log):"
        tail -n 30 "$log"
        return 1
    fi
}
failed=0
pids=()
for run in "${runs[@]}"; do
    run_one "$run" &
    pids+=($!)
    if ((${#pids[@]} >= parallel)); then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
