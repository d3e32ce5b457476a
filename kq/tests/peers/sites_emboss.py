#!/usr/bin/python3
"""kq sites against EMBOSS restrict (Debian's emboss), linear and circular
(-plasmid), on lambda and random sequences: the set of (enzyme, site start,
strand, top-strand cuts) is the same.

Debian's EMBOSS ships no REBASE data, so the test writes kq's own table
(`kq enzymes --format tsv`) in restrict's enzyme file format (emboss_e:
name, site, length, cuts, blunt, then the cut positions, where EMBOSS
counts a cut before the site from -1, with no 0) and passes it as
-datafile; the search, the strands and the cut arithmetic are EMBOSS's own.
Enzymes of no known cut are left out, as restrict takes only enzymes that
cut, and sites of one letter (restrict's shortest is 2). kq reports a
palindromic site once, on strand +, as Biopython does; restrict reports
some (those whose cuts it does not see as symmetric: SgeI, AlfI, ...) on
both strands, or on strand - alone where the strand + reading cuts outside
the sequence: its strand - rows of palindromic sites count as strand +,
their cuts unchecked. restrict reports no cut that falls outside a linear sequence, and no
site whose cuts all do; kq reports the site with '.' or its other cut:
sites without an EMBOSS row are allowed where kq gives no cut at all, and
cuts are compared where both report the site.

usage: sites_emboss.py KQ LAMBDA_FASTA
"""

import collections
import os
import shutil
import subprocess
import sys

from peer_common import (Checker, enzyme_list_file, run_kq, skip, temp_folder, test_sequences,
                         tsv_rows, write_fasta)


def emboss_value(offset):
    return offset if offset > 0 else offset - 1


COMPLEMENT = str.maketrans("ACGTRYSWKMBDHVN", "TGCAYRSWMKVHDBN")


def write_datafile(kq, path, palindromic):
    names = []
    with open(path, "w") as f:
        f.write("# kq's enzyme table in restrict's format\n")
        for row in tsv_rows(run_kq(kq, ["enzymes", "--format", "tsv"])):
            if row["cut_top"] == "." or int(row["length"]) < 2:
                continue
            tops = [int(c) for c in row["cut_top"].split(",")]
            bottoms = [int(c) for c in row["cut_bottom"].split(",")]
            cuts = []
            for t, b in zip(tops, bottoms):
                cuts += [emboss_value(t), emboss_value(b)]
            cuts += [0] * (4 - len(cuts))
            blunt = 1 if row["end"] == "blunt" else 0
            f.write("\t".join([row["name"], row["site"], row["length"], str(2 * len(tops)), str(blunt)] +
                              [str(c) for c in cuts]) + "\n")
            names.append(row["name"])
            palindromic[row["name"]] = row["site"].translate(COMPLEMENT)[::-1] == row["site"]
    return names


def restrict_rows(fasta, datafile, names_file, circular, out):
    args = ["restrict", "-sequence", fasta, "-enzymes", "@" + names_file, "-datafile", datafile,
            "-sitelen", "2", "-nolimit", "-rformat", "excel", "-outfile", out, "-auto"]
    if circular:
        args.append("-plasmid")
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"restrict failed: {run.stderr}")
    with open(out) as f:
        return tsv_rows(f.read())


def main():
    kq, lambda_path = sys.argv[1], sys.argv[2]
    if shutil.which("restrict") is None:
        skip("EMBOSS restrict is not installed")
    check = Checker()
    allowed = 0
    twice = set()
    with temp_folder() as folder:
        datafile = os.path.join(folder, "enzymes.dat")
        palindromic = {}
        names = write_datafile(kq, datafile, palindromic)
        names_file = enzyme_list_file(folder, names)
        for name, sequence in test_sequences(lambda_path):
            fasta = write_fasta(folder, name, sequence)
            length = len(sequence)
            for circular in (False, True):
                shape = "circular" if circular else "linear"
                args = ["sites", "--enzyme-file", names_file, "--format", "tsv", "-q", fasta]
                if circular:
                    args.insert(1, "--circular")
                mine = {}
                for r in tsv_rows(run_kq(kq, args)):
                    cuts = () if r["cut_top"] == "." else tuple(sorted(int(c) for c in r["cut_top"].split(",")))
                    mine[(r["enzyme"], int(r["start"]), r["strand"])] = cuts
                peer = {}
                rows = restrict_rows(fasta, datafile, names_file, circular,
                                       os.path.join(folder, "restrict.out"))
                plus = {(r["Enzyme_name"], r["Start"]) for r in rows if r["Strand"] == "+"}
                unchecked = set()  # sites restrict gives on strand - only
                for r in rows:
                    if r["Strand"] == "-" and palindromic[r["Enzyme_name"]]:
                        twice.add(r["Enzyme_name"])
                        if (r["Enzyme_name"], r["Start"]) in plus:
                            continue
                        r["Strand"] = "+"
                        unchecked.add((r["Enzyme_name"], int(r["Start"])))
                    cuts = [int(r[k]) for k in ("5prime", "5primerev") if r.get(k, ".") not in (".", "")]
                    start = int(r["Start"])
                    if circular:
                        cuts = [(c - 1) % length + 1 for c in cuts]
                        start = (start - 1) % length + 1
                    peer[(r["Enzyme_name"], start, r["Strand"])] = tuple(sorted(cuts))
                # Rows restrict leaves out: no cut inside the sequence, the same
                # cut as another site of the enzyme, or strand - where strand +
                # matches at the same position.
                reported = {(k[0], c) for k, cuts in mine.items() if k in peer for c in cuts}
                def left_out(k):
                    return (mine[k] == () or any((k[0], c) in reported for c in mine[k]) or
                            (k[2] == "-" and (k[0], k[1], "+") in mine))
                missing = {k for k in mine.keys() - peer.keys() if left_out(k)}
                allowed += len(missing)
                check.equal(f"{name} {shape} sites", set(mine) - missing, set(peer))
                both = mine.keys() & peer.keys()
                differ = {k: (mine[k], peer[k]) for k in both
                          if mine[k] != peer[k] and (k[0], k[1]) not in unchecked}
                check.equal(f"{name} {shape} cuts", differ, {})
    print(f"enzymes of palindromic sites restrict reports on both strands at one position: "
          f"{' '.join(sorted(twice))}")
    print(f"sites restrict leaves out (no cut inside, a cut repeated, strand - beside +): {allowed}")
    check.finish()


if __name__ == "__main__":
    main()
