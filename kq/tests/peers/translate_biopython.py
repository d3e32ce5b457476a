"""Holds kq translate's FASTA against Biopython's translate(table=N).

    python3 translate_biopython.py SEQUENCES.fa KQ_OUTPUT.fa TABLE [--to-stop]

Frame +k is the record from base k, frame -k the reverse complement from its
k-th base (a partial triplet at the end dropped, as Biopython asks). Prints
every protein that differs and exits 1 when any does; exits 0 and prints the
number of proteins compared otherwise.
"""
import sys
import warnings

from Bio import SeqIO
from Bio.Seq import Seq


def read_kq(path):
    proteins = {}
    key = None
    with open(path) as text:
        for line in text:
            line = line.rstrip("\n")
            if line.startswith(">"):
                words = line[1:].split()
                key = (words[0], words[1].split("=")[1], words[2].split("=")[1])
                proteins[key] = []
            else:
                proteins[key].append(line)
    return {k: "".join(v) for k, v in proteins.items()}


def main():
    fasta, output, table = sys.argv[1], sys.argv[2], int(sys.argv[3])
    to_stop = "--to-stop" in sys.argv[4:]
    warnings.simplefilter("ignore")
    mine = read_kq(output)
    compared = 0
    wrong = 0
    for record in SeqIO.parse(fasta, "fasta"):
        for frame in (1, 2, 3, -1, -2, -3):
            strand = record.seq if frame > 0 else record.seq.reverse_complement()
            part = strand[abs(frame) - 1:]
            part = part[: len(part) // 3 * 3]
            expected = str(Seq(str(part)).translate(table=table, to_stop=to_stop))
            label = "%+d" % frame
            got = mine.get((record.id, label, str(table)))
            compared += 1
            if got != expected:
                wrong += 1
                print("%s frame %s table %d: kq %r, Biopython %r" % (
                    record.id, label, table, (got or "")[:80], expected[:80]))
    if wrong:
        sys.exit(1)
    print(compared)


main()
