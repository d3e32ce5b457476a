#!/usr/bin/python3
"""kq sites against Biopython's Restriction (Debian's python3-biopython):
for every enzyme of the table, on lambda and on random sequences, linear and
circular, the set of (enzyme, site start, strand) equals the sites Biopython
finds (FormattedSeq.finditer over each enzyme's site pattern, the search
RestrictionBatch.search runs), and each enzyme's cut positions equal what
RestrictionBatch.search(seq, linear=...) returns.

Known differences, allowed and counted:
  - Biopython's site pattern is one regular expression with the site and its
    reverse complement as alternatives, so where a non-palindromic site with
    ambiguity codes matches both strands at one position it reports strand +
    only; kq reports both. The missing strand - hits and their cuts are
    allowed for exactly those positions.
  - On a circular sequence Biopython moves cuts past either end round the
    origin only in the leading and trailing runs of its list, which it does
    not sort for enzymes that cut twice; its positions are taken round the
    circle (modulo the length) before the comparison.

usage: sites_biopython.py KQ LAMBDA_FASTA
"""

import collections
import sys

from peer_common import (Checker, enzyme_list_file, run_kq, skip, temp_folder, test_sequences,
                         tsv_rows, write_fasta)

try:
    from Bio.Restriction import AllEnzymes, RestrictionBatch
    from Bio.Restriction.Restriction import FormattedSeq
    from Bio.Seq import Seq
except ImportError:
    skip("python3-biopython is not installed")


def kq_sites(kq, fasta, enzymes_file, circular):
    args = ["sites", "--enzyme-file", enzymes_file, "--format", "tsv", "-q", fasta]
    if circular:
        args.insert(1, "--circular")
    return tsv_rows(run_kq(kq, args))


def main():
    kq, lambda_path = sys.argv[1], sys.argv[2]
    check = Checker()
    batch = RestrictionBatch(AllEnzymes)
    names = sorted(str(e) for e in batch)
    allowed_total = 0
    with temp_folder() as folder:
        enzymes_file = enzyme_list_file(folder, names)
        for name, sequence in test_sequences(lambda_path):
            fasta = write_fasta(folder, name, sequence)
            length = len(sequence)
            for circular in (False, True):
                shape = "circular" if circular else "linear"
                rows = kq_sites(kq, fasta, enzymes_file, circular)
                kq_sites_set = collections.defaultdict(set)
                kq_cuts = collections.defaultdict(collections.Counter)
                for row in rows:
                    kq_sites_set[row["enzyme"]].add((int(row["start"]), row["strand"]))
                    cuts = [] if row["cut_top"] == "." else [int(c) for c in row["cut_top"].split(",")]
                    for c in cuts:
                        kq_cuts[row["enzyme"]][(row["start"], row["strand"], c)] += 1
                seq = FormattedSeq(Seq(sequence), linear=not circular)
                found = batch.search(seq)
                for enzyme in batch:
                    e = str(enzyme)
                    # Biopython's sites: (start, strand).
                    peer_sites = set()
                    for start, group in seq.finditer(enzyme.compsite, enzyme.size):
                        peer_sites.add((start, "+" if enzyme.is_palindromic() or group(e) else "-"))
                    mine = kq_sites_set.get(e, set())
                    both = {s for s, strand in mine if strand == "+" and (s, "-") in mine}
                    allowed = {(s, "-") for s in both} if not enzyme.is_palindromic() else set()
                    allowed_total += len(allowed & mine - peer_sites)
                    check.equal(f"{name} {shape} {e} sites", mine - (allowed - peer_sites), peer_sites)
                    # Cut positions: Biopython gives the first base after each
                    # top-strand cut (the site's start for enzymes of no known cut).
                    if enzyme.fst5 is None:
                        continue
                    peer = collections.Counter(found[enzyme])
                    if circular:
                        peer = collections.Counter({(p - 1) % length + 1: n for p, n in peer.items()})
                    got = collections.Counter()
                    for (start, strand, c), n in kq_cuts.get(e, {}).items():
                        if (int(start), strand) in allowed and (int(start), strand) not in peer_sites:
                            continue
                        got[c % length + 1 if circular else c + 1] += n
                    check.equal(f"{name} {shape} {e} cuts", got, peer)
    print(f"strand - hits Biopython's pattern leaves out (allowed): {allowed_total}")
    check.finish()


if __name__ == "__main__":
    main()
