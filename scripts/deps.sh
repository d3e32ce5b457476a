#!/usr/bin/env bash
# Installs the Debian packages that building and testing KQ need, when missing.
# Uses sudo when not run as root.
set -euo pipefail

# python3-biopython, emboss, seqkit and bedtools are the peers kq is held
# against (tests and bench/); snakemake, cwltool and parallel the workflow
# engines that run it (tests/workflows).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libncurses-dev zlib1g-dev tmux locales
  python3-biopython emboss seqkit bedtools snakemake cwltool parallel)
bash "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${packages[@]}"
