#!/usr/bin/env python3
"""One table with a row per sample, from kq's per-sample results.

    merge_samples.py --enzymes EcoRI,BamHI -o summary.tsv \
        --composition S1.composition.tsv ... \
        --sites S1.sites.bed ... --digest S1.digest.tsv ...
    merge_samples.py --enzymes EcoRI,BamHI -o summary.tsv --folder DIR

The three lists name the same samples in the same order: the output of
`kq composition --format tsv`, `kq sites --format bed` and `kq digest
--format tsv` for each. A sample is named by its composition file:
S.composition.tsv (or S.fa.composition.tsv, S.fa.gz.composition.tsv) is S.
With --folder the files are those of one folder, so that no command line
grows with the number of samples.

The table is tab-separated with one header line:

    sample records length gc mass_single mass_double cuts_E... fragments

one row per sample, sorted by name. A sample of one record keeps kq's
figures as kq wrote them; for several records the lengths, masses, cuts and
fragments are summed and the GC percentage is that of all records together
(g + c of the length, rounded half up to as many decimals as kq writes).
cuts_E counts the sites of enzyme E in the BED file (each site one cut, both
strands, across the origin of a circular molecule included).

Run by Snakemake's `script:` (the `snakemake` object gives the files) or from
the command line (CWL, by hand). Exits 1 naming the file on any bad input.
"""

import argparse
import os
import re
import sys
from decimal import Decimal

SEQUENCE_ENDING = re.compile(r"\.(fa|fasta|fna|fas|prt|seq)(\.gz)?$", re.IGNORECASE)
COMPOSITION_COLUMNS = ["record", "length", "a", "c", "g", "t", "other", "gc",
                       "mass_single", "mass_double"]
DIGEST_COLUMNS = ["record", "start", "end", "length", "left", "right"]


class BadInput(Exception):
    pass


def sample_name(composition_path):
    name = os.path.basename(composition_path)
    if name.endswith(".composition.tsv"):
        name = name[: -len(".composition.tsv")]
    found = SEQUENCE_ENDING.search(name)
    if found:
        name = name[: found.start()]
    return name


def read_table(path, columns):
    """The rows of a TSV file with a header line holding `columns`."""
    try:
        with open(path, encoding="utf-8") as table:
            lines = table.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise BadInput(f"{path}: cannot read it ({error})")
    if not lines:
        raise BadInput(f"{path}: empty, no header line")
    header = lines[0].split("\t")
    missing = [c for c in columns if c not in header]
    if missing:
        raise BadInput(f"{path}: no column {', '.join(missing)} in the header line")
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != len(header):
            raise BadInput(f"{path}, line {number}: {len(fields)} fields, the header has {len(header)}")
        rows.append(dict(zip(header, fields)))
    return rows


def decimals(text):
    return len(text.split(".", 1)[1]) if "." in text else 0


def number(path, row, column, kind):
    try:
        return kind(row[column])
    except (ValueError, ArithmeticError):
        raise BadInput(f"{path}: {column} of record {row['record']} is not a number: {row[column]!r}")


def percent(part, whole, places):
    """100 * part / whole with `places` decimals, rounded half up, as kq writes it."""
    scale = 10 ** places
    units = 0 if whole == 0 else (part * 100 * scale * 2 // whole + 1) // 2
    whole_part, fraction = divmod(units, scale)
    return f"{whole_part}.{fraction:0{places}d}" if places else str(whole_part)


def composition_figures(path):
    rows = read_table(path, COMPOSITION_COLUMNS)
    if not rows:
        raise BadInput(f"{path}: no record")
    if len(rows) == 1:
        row = rows[0]
        return {"records": "1", "length": row["length"], "gc": row["gc"],
                "mass_single": row["mass_single"], "mass_double": row["mass_double"]}
    counts = {c: sum(number(path, r, c, int) for r in rows) for c in ["length", "c", "g"]}
    places = decimals(rows[0]["gc"])
    figures = {"records": str(len(rows)), "length": str(counts["length"]),
               "gc": percent(counts["g"] + counts["c"], counts["length"], places)}
    for column in ["mass_single", "mass_double"]:
        figures[column] = str(sum(number(path, r, column, Decimal) for r in rows))
    return figures


def cut_counts(path, enzymes):
    counts = {e.lower(): 0 for e in enzymes}
    try:
        with open(path, encoding="utf-8") as bed:
            lines = bed.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise BadInput(f"{path}: cannot read it ({error})")
    for number_, line in enumerate(lines, start=1):
        if not line or line.startswith(("#", "track", "browser")):
            continue
        fields = line.split("\t")
        if len(fields) < 6:
            raise BadInput(f"{path}, line {number_}: {len(fields)} fields, BED needs 6")
        enzyme = fields[3].lower()
        if enzyme not in counts:
            raise BadInput(f"{path}, line {number_}: enzyme {fields[3]} is not one of {', '.join(enzymes)}")
        counts[enzyme] += 1
    return [str(counts[e.lower()]) for e in enzymes]


def merge(enzymes, compositions, sites, digests):
    if not (len(compositions) == len(sites) == len(digests)):
        raise BadInput(f"{len(compositions)} composition, {len(sites)} sites and "
                       f"{len(digests)} digest files: one of each per sample")
    rows = {}
    for composition, bed, digest in zip(compositions, sites, digests):
        name = sample_name(composition)
        if name in rows:
            raise BadInput(f"{composition}: a second file of the sample {name}")
        figures = composition_figures(composition)
        fragments = len(read_table(digest, DIGEST_COLUMNS))
        rows[name] = ([name, figures["records"], figures["length"], figures["gc"],
                       figures["mass_single"], figures["mass_double"]]
                      + cut_counts(bed, enzymes) + [str(fragments)])
    header = (["sample", "records", "length", "gc", "mass_single", "mass_double"]
              + [f"cuts_{e}" for e in enzymes] + ["fragments"])
    return [header] + [rows[name] for name in sorted(rows)]


def write_table(path, table):
    text = "".join("\t".join(row) + "\n" for row in table)
    if path == "-":
        sys.stdout.write(text)
        return
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def split_enzymes(text):
    return [e for e in text.split(",") if e]


def files_in_folder(folder):
    """The (composition, sites, digest) lists of a folder: every
    X.composition.tsv with its X.sites.bed and X.digest.tsv."""
    compositions = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                          if name.endswith(".composition.tsv"))
    if not compositions:
        raise BadInput(f"{folder}: no *.composition.tsv")
    lists = (compositions, [], [])
    for composition in compositions:
        stem = composition[: -len(".composition.tsv")]
        for ending, found in ((".sites.bed", lists[1]), (".digest.tsv", lists[2])):
            if not os.path.isfile(stem + ending):
                raise BadInput(f"{composition}: no {os.path.basename(stem + ending)} beside it")
            found.append(stem + ending)
    return lists


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--enzymes", required=True, help="the enzymes, comma-separated, as given to kq")
    parser.add_argument("-o", "--output", default="-", help="the table (default: standard output)")
    parser.add_argument("--composition", nargs="+", default=[])
    parser.add_argument("--sites", nargs="+", default=[])
    parser.add_argument("--digest", nargs="+", default=[])
    parser.add_argument("--folder", help="instead of the lists: every X.composition.tsv of this "
                        "folder with its X.sites.bed and X.digest.tsv")
    args = parser.parse_args(argv)
    if bool(args.folder) == bool(args.composition or args.sites or args.digest):
        parser.error("give either --folder or the three lists")
    try:
        lists = (files_in_folder(args.folder) if args.folder
                 else (args.composition, args.sites, args.digest))
        table = merge(split_enzymes(args.enzymes), *lists)
        write_table(args.output, table)
    except (BadInput, OSError) as error:
        print(f"merge_samples: {error}", file=sys.stderr)
        return 1
    return 0


def main_in_snakemake(job):
    enzymes = job.params.enzymes
    if isinstance(enzymes, str):
        enzymes = split_enzymes(enzymes)
    with open(job.log[0], "w", encoding="utf-8") as log:
        try:
            table = merge(list(enzymes), list(job.input.composition),
                          list(job.input.sites), list(job.input.digest))
            write_table(job.output[0], table)
        except (BadInput, OSError) as error:
            print(f"merge_samples: {error}", file=log)
            sys.exit(1)


if "snakemake" in globals():
    main_in_snakemake(snakemake)  # noqa: F821 (set by Snakemake's script:)
elif __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
