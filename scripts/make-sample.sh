#!/usr/bin/env bash
# Lays out a sample installation from the build's distribution tree, as the
# installer would:
#   make-sample.sh DISTRIBUTION TARGET
# TARGET/ruziv becomes the installation root: every file of kqgen goes into
# it, every file of ruziv/database, ruziv/options and ruziv/updates into the
# folder of that name beside them (permission bits kept), and empty results
# and utils folders are created. TARGET/c stands for the system drive; its
# autoexec.bat gets the line "SET KQD=" + TARGET/ruziv, CR LF.
# An earlier sample in TARGET is replaced; a TARGET that holds anything else
# is left alone.
set -euo pipefail
if (($# != 2)); then
    echo "usage: make-sample.sh DISTRIBUTION TARGET" >&2
    exit 1
fi
dist="$1"
target="$2"
for folder in kqgen ruziv/database ruziv/options ruziv/updates; do
    if [[ ! -d "$dist/$folder" ]]; then
        echo "make-sample.sh: $dist/$folder is missing (build the distribution first)" >&2
        exit 1
    fi
done
if [[ -e "$target" ]]; then
    if [[ -n "$(ls -A "$target")" && ! -d "$target/ruziv" ]]; then
        echo "make-sample.sh: $target is not a sample installation; not replacing it" >&2
        exit 1
    fi
    rm -rf -- "$target"
fi
root="$target/ruziv"
mkdir -p -- "$root" "$target/c"
copy_files() {  # copy_files FROM TO: the plain files of FROM, not its folders
    local file
    mkdir -p -- "$2"
    for file in "$1"/*; do
        [[ -f "$file" ]] && cp -p -- "$file" "$2/"
    done
    return 0
}
copy_files "$dist/kqgen" "$root"
for folder in database options updates; do
    copy_files "$dist/ruziv/$folder" "$root/$folder"
done
mkdir -p -- "$root/results" "$root/utils"
printf 'SET KQD=%s\r\n' "$(cd "$root" && pwd)" > "$target/c/autoexec.bat"
