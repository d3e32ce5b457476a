#!/usr/bin/env bash
# The committed enzyme table is what make_enzyme_table.py makes from the
# installed Biopython today (skipped, exit 77, without Debian's
# python3-biopython).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! /usr/bin/python3 -c 'import Bio.Restriction' 2>/dev/null; then
    echo "python3-biopython is not installed: skipped"
    exit 77
fi
diff <(/usr/bin/python3 "$here/data/make_enzyme_table.py") "$here/data/enzyme_table.inc"
