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

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
data="$here/data"
build="${KQ_BENCH_BUILD:-$root/build/bench}"
mkdir -p "$data"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
         -DKQ_ENGINE_REFERENCE_TESTS=OFF &&
       cmake --build "$build" -j2 --target distribution distribution_archive kq_bench_install; } \
     >"$data/install-build.log" 2>&1; then
  tail -n 30 "$data/install-build.log" >&2
  echo "the release build failed (whole log: $data/install-build.log)" >&2
  exit 1
fi
find "$build/distribution" -type f -exec cat {} + >/dev/null
"$build/bench/kq_bench_install" "$build/distribution" "${1:-10}"
printf 'archive: %s bytes\n' "$(stat -c %s "$build/kq-6.01-linux-x86_64.tar.gz")"
