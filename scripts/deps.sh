#!/usr/bin/env bash
# Installs the Debian packages that building and testing KQ need, when missing.
# Uses sudo when not run as root.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libncurses-dev zlib1g-dev tmux locales
          snakemake cwltool parallel)
bash "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${packages[@]}"
