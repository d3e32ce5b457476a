#!/usr/bin/python3
"""kq map --svg and its colours, checked from outside.

The SVG of lambda, linear and circular, is parsed by two XML parsers
(Python's own and libxml2 through lxml); every cut mark must stand where its
position puts it on the molecule, the marks must hold exactly the cuts that
Biopython's Restriction finds for the same enzymes, and no two labels may
overlap. The text map has colours only on a terminal, never with NO_COLOR.

Usage: map_svg_check.py KQ LAMBDA_FASTA WORK_FOLDER
"""
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import lxml.etree
from Bio import SeqIO
from Bio.Restriction import RestrictionBatch

KQ, FASTA, WORK = sys.argv[1:4]
ENZYMES = ["EcoRI", "BamHI", "HindIII", "PstI", "BglII"]
SVG = "{http://www.w3.org/2000/svg}"
CHAR_WIDTH = 7.5  # what the writer allows a character of its 12 px monospaced text
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def expected_cuts(circular):
    """(enzyme, position) of every cut, as bases left of the cut."""
    record = SeqIO.read(FASTA, "fasta")
    length = len(record.seq)
    cuts = set()
    for enzyme, found in RestrictionBatch(ENZYMES).search(record.seq, linear=not circular).items():
        for after in found:  # Biopython: the first base after the cut, 1-based
            position = after - 1
            if circular and position == 0:
                position = length
            cuts.add((str(enzyme), position))
    return length, cuts


def labels_overlap(a, b):
    return a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]


def check_svg(circular):
    name = "circular" if circular else "linear"
    path = os.path.join(WORK, name + ".svg")
    args = [KQ, "map", "-q", "-e", ",".join(ENZYMES), "--width", "80", "--svg", path, FASTA]
    if circular:
        args.append("--circular")
    run = subprocess.run(args, capture_output=True)
    check(run.returncode == 0, f"{name}: kq map ended with {run.returncode}: {run.stderr!r}")
    data = open(path, "rb").read()
    lxml.etree.fromstring(data)  # raises on anything that is not well-formed XML
    root = ElementTree.fromstring(data)
    check(root.tag == SVG + "svg", f"{name}: the root is {root.tag}")
    length, cuts = expected_cuts(circular)
    check(int(root.get("data-length")) == length, f"{name}: data-length")
    check(root.get("data-topology") == name, f"{name}: data-topology")

    molecule = [e for e in root.iter() if e.get("class") == "molecule"]
    check(len(molecule) == 1, f"{name}: {len(molecule)} molecules")
    molecule = molecule[0]
    marks = [e for e in root.iter() if e.get("class") == "cut"]
    total = 0
    for mark in marks:
        position = int(mark.get("data-position"))
        count = int(mark.get("data-count"))
        total += count
        x1, y1, x2, y2 = (float(mark.get(k)) for k in ("x1", "y1", "x2", "y2"))
        if circular:
            check(molecule.tag == SVG + "circle", f"{name}: the molecule is not a circle")
            cx, cy, r = (float(molecule.get(k)) for k in ("cx", "cy", "r"))
            angle = 2 * math.pi * position / length
            inner = (cx + (r - 9) * math.sin(angle), cy - (r - 9) * math.cos(angle))
            outer = (cx + (r + 9) * math.sin(angle), cy - (r + 9) * math.cos(angle))
            check(math.dist(inner, (x1, y1)) < 0.02 and math.dist(outer, (x2, y2)) < 0.02,
                  f"{name}: mark {position} at ({x1}, {y1})-({x2}, {y2})")
        else:
            check(molecule.tag == SVG + "line", f"{name}: the molecule is not a line")
            start, end = float(molecule.get("x1")), float(molecule.get("x2"))
            x = start + (end - start) * position / length
            check(abs(x1 - x) < 0.01 and abs(x2 - x) < 0.01, f"{name}: mark {position} at x {x1}, not {x}")
        if count == 1:
            check((mark.get("data-enzyme"), position) in cuts,
                  f"{name}: mark {mark.get('data-enzyme')} {position} is no cut")
        else:
            check(any(p == position for _, p in cuts), f"{name}: mark {position} is no cut")
    check(total == len(cuts), f"{name}: the marks hold {total} cuts, Biopython finds {len(cuts)}")
    check(len(marks) > 20, f"{name}: only {len(marks)} marks")

    boxes = []
    for text in root.iter(SVG + "text"):
        parent_class = None
        for group in root.iter(SVG + "g"):
            if text in list(group):
                parent_class = group.get("class")
        if parent_class != "cuts":
            continue
        width = len(text.text) * CHAR_WIDTH
        x, y = float(text.get("x")), float(text.get("y"))
        left = x - width if text.get("text-anchor") == "end" else x
        boxes.append((left, left + width, y - 11, y + 3, text.text))
    check(len(boxes) == len(marks), f"{name}: {len(boxes)} labels for {len(marks)} marks")
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            check(not labels_overlap(a, b), f"{name}: labels {a[4]!r} and {b[4]!r} overlap")
    table = [t.text for g in root.iter(SVG + "g") if g.get("class") == "fragments" for t in g]
    check(table and table[0].startswith("Fragments: "), f"{name}: no fragment table")


def check_colours():
    base = f"{KQ} map -q -e EcoRI,BamHI --width 80 {FASTA}"
    env = dict(os.environ)
    env.pop("NO_COLOR", None)
    # script(1) gives kq a terminal as its standard output.
    terminal = subprocess.run(["script", "-qec", base, "/dev/null"], capture_output=True, env=env)
    check(b"\x1b[31m" in terminal.stdout and b"\x1b[0m" in terminal.stdout,
          "no colours on a terminal")
    env["NO_COLOR"] = "1"
    plain = subprocess.run(["script", "-qec", base, "/dev/null"], capture_output=True, env=env)
    check(b"\x1b[" not in plain.stdout, "colours on a terminal with NO_COLOR set")
    env.pop("NO_COLOR")
    piped = subprocess.run(base.split(), capture_output=True, env=env)
    check(b"\x1b[" not in piped.stdout, "colours in a pipe")
    check(piped.stdout.replace(b"\n", b"\r\n") == plain.stdout, "a terminal's plain map differs")


check_svg(False)
check_svg(True)
check_colours()
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
