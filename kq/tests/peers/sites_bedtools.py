#!/usr/bin/python3
"""A BED of kq sites is what bedtools (Debian's bedtools) takes without
complaint: `bedtools sort` keeps every line and writes nothing on standard
error, and `bedtools getfasta -s` pulls out, for each line, letters that
the enzyme's site matches read on the line's strand (so the 0-based
half-open coordinates and the strands are right).

usage: sites_bedtools.py KQ LAMBDA_FASTA
"""

import os
import shutil
import subprocess
import sys

from peer_common import Checker, run_kq, skip, temp_folder, write_fasta, read_fasta

MASKS = {"A": "A", "C": "C", "G": "G", "T": "T", "R": "AG", "Y": "CT", "S": "CG", "W": "AT",
         "K": "GT", "M": "AC", "B": "CGT", "D": "AGT", "H": "ACT", "V": "ACG", "N": "ACGT"}
ENZYMES = "EcoRI,BamHI,HindIII,FokI,BsaI,BglI,AcuI,BaeI,MwoI,HinfI"


def main():
    kq, lambda_path = sys.argv[1], sys.argv[2]
    if shutil.which("bedtools") is None:
        skip("bedtools is not installed")
    check = Checker()
    with temp_folder() as folder:
        name, sequence = read_fasta(lambda_path)
        fasta = write_fasta(folder, "lambda", sequence)
        bed = os.path.join(folder, "sites.bed")
        with open(bed, "w") as f:
            f.write(run_kq(kq, ["sites", "-e", ENZYMES, "--format", "bed", "-q", fasta]))
        lines = open(bed).read().splitlines()
        check.equal("lines", len(lines) > 100, True)
        sort = subprocess.run(["bedtools", "sort", "-i", bed], capture_output=True, text=True)
        check.equal("bedtools sort exit", sort.returncode, 0)
        check.equal("bedtools sort stderr", sort.stderr, "")
        check.equal("bedtools sort lines", sorted(sort.stdout.splitlines()), sorted(lines))
        got = subprocess.run(["bedtools", "getfasta", "-fi", fasta, "-bed", bed, "-s", "-name", "-tab"],
                             capture_output=True, text=True)
        # getfasta makes the FASTA index on its first run, and says so.
        notes = [l for l in got.stderr.splitlines() if not l.startswith("index file ")]
        check.equal("bedtools getfasta exit", (got.returncode, notes), (0, []))
        sites = {row.split("\t")[0]: row.split("\t")[1]
                 for row in run_kq(kq, ["enzymes", "--format", "tsv"]).splitlines()[1:]}
        bad = []
        for row in got.stdout.splitlines():
            label, letters = row.split("\t")
            enzyme = label.split("::")[0].split("(")[0]
            site = sites[enzyme]
            if len(letters) != len(site) or not all(c.upper() in MASKS[s] for c, s in zip(letters, site)):
                bad.append((label, letters, site))
        check.equal("every line holds its site", bad, [])
        check.equal("getfasta lines", len(got.stdout.splitlines()), len(lines))
    check.finish()


if __name__ == "__main__":
    main()
