#!/usr/bin/env bash
# Lays out a sample installation from a distribution tree:
#   make-sample.sh DISTRIBUTION TARGET
# TARGET/ruziv becomes the installation root (with an empty results and utils
# folder), TARGET/c the system drive. An existing sample is replaced.
set -euo pipefail
dist="$1"; target="$2"
rm -rf "$target"
mkdir -p "$target/c"
cp -a "$dist/ruziv" "$target/ruziv"
cp -a "$dist/kqgen/." "$target/ruziv/"
mkdir -p "$target/ruziv/results" "$target/ruziv/utils"
