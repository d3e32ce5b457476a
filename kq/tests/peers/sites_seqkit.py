#!/usr/bin/python3
"""kq sites with typed ambiguous sites against seqkit locate --degenerate
(Debian's seqkit), on lambda and random sequences: every (site, start,
strand) is the same. seqkit reports a palindromic site on both strands at
one position and kq once, on strand +: seqkit's two rows count as one. On
a random sequence with runs of N, only the sites without N are compared:
seqkit reads N in a pattern as one of A C G T, kq as any letter (so that an
N in a site also takes an N in the sequence).

usage: sites_seqkit.py KQ LAMBDA_FASTA
"""

import collections
import random
import shutil
import subprocess
import sys

from peer_common import (Checker, random_sequence, run_kq, skip, temp_folder, test_sequences,
                         tsv_rows, write_fasta)

SITES = ["GANTC", "RAATTY", "GCNNNNNNNGC", "CCWGG", "GDGCHC", "YGGCCR", "ACNNNNGTAYC", "GRCGYC",
         "CCTNAGG", "GCCNNNNNGGC", "RGATCY", "KGATCM", "BCCGGV", "GWGCWC", "CCSGG", "ACGT",
         "CTYRAG", "GCAGTG", "GAAGAC", "TTSAA"]

COMPLEMENT = str.maketrans("ACGTRYSWKMBDHVN", "TGCAYRSWMKVHDBN")


def palindromic(site):
    return site.translate(COMPLEMENT)[::-1] == site


def with_n_runs(seed, length):
    rng = random.Random(seed)
    letters = list(random_sequence(seed, length))
    for _ in range(length // 2000):
        at = rng.randrange(length - 10)
        letters[at:at + rng.randrange(1, 6)] = "N" * len(letters[at:at + 5])
    return "".join(letters)[:length]


def main():
    kq, lambda_path = sys.argv[1], sys.argv[2]
    if shutil.which("seqkit") is None:
        skip("seqkit is not installed")
    check = Checker()
    sequences = test_sequences(lambda_path) + [("random_n", with_n_runs(3, 200_000))]
    with temp_folder() as folder:
        for name, sequence in sequences:
            fasta = write_fasta(folder, name, sequence)
            sites = [s for s in SITES if name != "random_n" or "N" not in s]
            mine = collections.defaultdict(set)
            for r in tsv_rows(run_kq(kq, ["sites", "-s", ",".join(sites), "--format", "tsv", "-q", fasta])):
                mine[r["enzyme"]].add((int(r["start"]), int(r["end"]), r["strand"]))
            run = subprocess.run(["seqkit", "locate", "--degenerate", "-p", ",".join(sites), fasta],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"seqkit locate failed: {run.stderr}")
            peer = collections.defaultdict(set)
            for r in tsv_rows(run.stdout):
                strand = "+" if palindromic(r["pattern"]) else r["strand"]
                peer[r["pattern"]].add((int(r["start"]), int(r["end"]), strand))
            for site in sites:
                check.equal(f"{name} {site}", mine[site], peer[site])
    check.finish()


if __name__ == "__main__":
    main()
