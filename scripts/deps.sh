#!/usr/bin/env bash
# Installs the Debian packages that building and testing KQ need, when missing.
# Uses sudo when not run as root.
set -euo pipefail

# xvfb, xterm, xdotool and xfonts-base: kqmenu in a real xterm on a private X display.
# python3-biopython, emboss, seqkit and bedtools: the peers kq is held against
# (tests and bench/). snakemake, cwltool and parallel: the workflow engines
# that run kq (tests/workflows).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libncurses-dev zlib1g-dev tmux locales
          xvfb xterm xdotool xfonts-base python3-biopython emboss seqkit bedtools
          snakemake cwltool parallel)
# kq map's SVG is read by libxml2 (through lxml) as well as by Python's own parser.
packages+=(python3-lxml)
bash "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${packages[@]}"
