#!/usr/bin/env bash
# Packs the distribution tree into the archive a user downloads:
#   make-archive.sh DISTRIBUTION ARCHIVE
# ARCHIVE (…/NAME.tar.gz) holds the folder NAME with install, kqgen/ and
# ruziv/ of DISTRIBUTION, owned by root, in name order, with one fixed
# time stamp and modes that let every user read and run it, so the same tree always gives the same bytes. ARCHIVE.sha256
# beside it is the line `sha256sum -c` checks. Both are written under
# temporary names first and renamed when complete.
set -euo pipefail
if (($# != 2)); then
    echo "usage: make-archive.sh DISTRIBUTION ARCHIVE" >&2
    exit 1
fi
dist="$1"
archive="$2"
name="$(basename -- "$archive" .tar.gz)"
folder="$(dirname -- "$archive")"
for entry in install kqgen ruziv/database ruziv/options ruziv/updates; do
    if [[ ! -e "$dist/$entry" ]]; then
        echo "make-archive.sh: $dist/$entry is missing (build the distribution first)" >&2
        exit 1
    fi
done
# Every entry is stored readable by all and writable by its owner alone,
# whatever umask the build ran under: a tree built under umask 077 would
# otherwise install files other users cannot read or run.
tar --create --file=- --directory="$dist" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime=@0 --mode='u+rwX,go+rX,go-w' --transform="s,^,$name/," install kqgen ruziv |
    gzip -9 --no-name > "$archive.part"
mv -f -- "$archive.part" "$archive"
(cd -- "$folder" && sha256sum -- "$name.tar.gz" > "$name.tar.gz.sha256.part" &&
    mv -f -- "$name.tar.gz.sha256.part" "$name.tar.gz.sha256")
