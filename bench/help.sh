#!/usr/bin/env bash
# Times opening help files with one long unbroken word, beside files of the
# same size in short words. See bench/README.md ("Help").
#
#   bench/help.sh
#
# Builds kq_bench_help_open in build/bench (KQ_BENCH_BUILD names another
# folder) and makes its files under bench/data/ (kept between runs).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
mkdir -p "$data"
bench_build "$data/help-build.log" kq_bench_help_open
open="$build/bench/kq_bench_help_open"

printf '%-28s %s\n' "file" "result"
for kind in word words; do
  for bytes in 100000 400000 1000000 4000000; do
    f="$data/help-$kind-$bytes.hlp"
    [ -f "$f" ] || "$open" --make "$f" "$bytes" "$kind"
    printf '%-28s %s\n' "help-$kind-$bytes.hlp" "$("$open" "$f")"
  done
done
