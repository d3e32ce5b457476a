#!/usr/bin/python3
"""kq digest against Biopython's catalyse (Debian's python3-biopython): the
fragment lengths of single digests by each commercial enzyme that cuts, and
of double and triple digests, on lambda and random sequences, linear and
circular.

Single digests: the lengths equal those of enzyme.catalyse(seq, linear=...),
less the empty fragments catalyse gives where two sites cut at one place.
Where Biopython's cut list is out of order (it leaves cuts it took round the
origin of a circle at the list's end, and does not sort the two cuts of
enzymes that cut twice), catalyse slices garbage; there the lengths are
held against those of its sorted search positions instead, and counted.

Enzymes whose site and its reverse complement can match at one position
(MspJI, CNNR) are left out of the single digests: Biopython's pattern finds
only the strand + site there (sites_biopython.py compares their sites with
that allowed).

Several enzymes: Biopython has no digest of several at once; the lengths
equal the first enzyme's catalyse with each fragment cut by the next
enzymes' catalyse in turn (linear pieces), for enzymes whose sites cannot
overlap each other, so that the order of cutting does not matter. On a
circle the first enzyme is one that cuts it (catalyse returns an uncut
circle as a linear piece, which the next enzymes would then cut as such).

usage: digest_biopython.py KQ LAMBDA_FASTA
"""

import collections
import sys

from peer_common import Checker, run_kq, skip, temp_folder, test_sequences, tsv_rows, write_fasta

try:
    from Bio.Restriction import CommOnly, RestrictionBatch
    from Bio.Seq import Seq
    import Bio.Restriction as R
except ImportError:
    skip("python3-biopython is not installed")

MULTIPLE = [["EcoRI", "BamHI"], ["EcoRI", "HindIII"], ["BamHI", "HindIII", "EcoRI"],
            ["PstI", "SalI"], ["NotI", "XhoI", "KpnI"]]


def kq_lengths(kq, fasta, enzymes, circular):
    args = ["digest", "-e", ",".join(enzymes), "--format", "tsv", "-q", fasta]
    if circular:
        args.insert(1, "--circular")
    return collections.Counter(int(r["length"]) for r in tsv_rows(run_kq(kq, args)))


def lengths_of_cuts(cuts, length, circular):
    cuts = sorted(set(cuts))
    if not cuts:
        return collections.Counter([length])
    if circular:
        pieces = [b - a for a, b in zip(cuts, cuts[1:])] + [length - cuts[-1] + cuts[0]]
    else:
        pieces = [b - a for a, b in zip([1] + cuts, cuts + [length + 1])]
    return collections.Counter(pieces)


MASKS = {"A": "A", "C": "C", "G": "G", "T": "T", "R": "AG", "Y": "CT", "S": "CG", "W": "AT",
         "K": "GT", "M": "AC", "B": "CGT", "D": "AGT", "H": "ACT", "V": "ACG", "N": "ACGT"}
COMPLEMENT = str.maketrans("ACGTRYSWKMBDHVN", "TGCAYRSWMKVHDBN")


def both_strands_at_once(site):
    reverse = site.translate(COMPLEMENT)[::-1]
    return reverse != site and all(set(MASKS[a]) & set(MASKS[b]) for a, b in zip(site, reverse))


def main():
    kq, lambda_path = sys.argv[1], sys.argv[2]
    check = Checker()
    singles = sorted((e for e in CommOnly if e.fst5 is not None and not both_strands_at_once(e.site)),
                     key=str)
    out_of_order = 0
    with temp_folder() as folder:
        for name, sequence in test_sequences(lambda_path):
            fasta = write_fasta(folder, name, sequence)
            seq = Seq(sequence)
            for circular in (False, True):
                shape = "circular" if circular else "linear"
                # One kq run per enzyme is slow; the single digests of all
                # enzymes are checked on lambda, a sample on the others.
                chosen = singles if name == "lambda" else singles[::7]
                for enzyme in chosen:
                    e = str(enzyme)
                    got = kq_lengths(kq, fasta, [e], circular)
                    cuts = enzyme.search(seq, linear=not circular)
                    if cuts == sorted(cuts):
                        pieces = enzyme.catalyse(seq, linear=not circular)
                        want = collections.Counter(len(p) for p in pieces if len(p) > 0)
                    else:
                        out_of_order += 1
                        want = lengths_of_cuts(cuts, len(sequence), circular)
                    check.equal(f"{name} {shape} {e}", got, want)
                for names in MULTIPLE:
                    enzymes = [getattr(R, n) for n in names]
                    if circular:
                        enzymes.sort(key=lambda e: not e.search(seq, linear=False))
                    pieces = list(enzymes[0].catalyse(seq, linear=not circular))
                    for other in enzymes[1:]:
                        pieces = [q for p in pieces for q in other.catalyse(p, linear=True)]
                    want = collections.Counter(len(p) for p in pieces if len(p) > 0)
                    got = kq_lengths(kq, fasta, names, circular)
                    check.equal(f"{name} {shape} {'+'.join(names)}", got, want)
    print(f"digests held against sorted search positions (catalyse's list out of order): {out_of_order}")
    check.finish()


if __name__ == "__main__":
    main()
