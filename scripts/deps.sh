#!/usr/bin/env bash
# Installs the Debian packages that building and testing KQ need, when missing.
# Uses sudo when not run as root.
set -euo pipefail

# xvfb, xterm, xdotool and xfonts-base: kqmenu in a real xterm on a private X display.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libncurses-dev zlib1g-dev tmux locales
          xvfb xterm xdotool xfonts-base)
bash "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${packages[@]}"
