#!/usr/bin/env bash
# Installs the Debian packages the fuzz targets need (clang and its
# libFuzzer and sanitizer runtimes), when missing. Uses sudo when not root.
set -euo pipefail

packages=(clang libclang-rt-dev cmake ninja-build)
bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/apt-install.sh" "${packages[@]}"
