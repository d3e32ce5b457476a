#!/usr/bin/env bash
# Times installing the distribution the build lays out. See bench/README.md
# ("Installer").
#
#   bench/install.sh [RUNS]
#
# Builds the distribution and kq_bench_install in build/bench (KQ_BENCH_BUILD
# names another folder); the distribution's files are read into the page
# cache first.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$here/data"
mkdir -p "$data"
bench_build "$data/install-build.log" distribution distribution_archive kq_bench_install
find "$build/distribution" -type f -exec cat {} + >/dev/null
"$build/bench/kq_bench_install" "$build/distribution" "${1:-10}"
printf 'archive: %s bytes\n' "$(stat -c %s "$build/kq-6.01-linux-x86_64.tar.gz")"
