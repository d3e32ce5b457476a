# Sourced by the bench scripts: the folders they work in and the release
# build they time.
#   here   this folder (bench/)
#   root   the source tree
#   build  the build folder, build/bench unless KQ_BENCH_BUILD names another
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${KQ_BENCH_BUILD:-$root/build/bench}"

# bench_build LOG TARGET...: configures the release build in $build and
# builds the targets, all output to LOG; on failure prints the end of LOG
# and exits 1.
bench_build() {
  local log="$1"
  shift
  if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DKQ_ENGINE_REFERENCE_TESTS=OFF &&
         cmake --build "$build" -j2 --target "$@"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "the release build failed (whole log: $log)" >&2
    exit 1
  fi
}
