"""What the restriction peer tests share: running kq, test sequences, and
reading kq's TSV rows. The sequences are lambda (the distribution's sample
genome) and random ones of a few hundred kilobases from fixed seeds."""

import os
import random
import subprocess
import sys
import tempfile

SKIP = 77  # ctest's code for a test that could not run here


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def read_fasta(path):
    name, letters = None, []
    with open(path) as f:
        for line in f:
            if line.startswith(">"):
                name = line[1:].split()[0]
            else:
                letters.append(line.strip())
    return name, "".join(letters)


def random_sequence(seed, length):
    rng = random.Random(seed)
    return "".join(rng.choice("ACGT") for _ in range(length))


def test_sequences(lambda_path):
    """(name, sequence): lambda, and two random ones."""
    _, lam = read_fasta(lambda_path)
    return [("lambda", lam), ("random1", random_sequence(1, 300_000)),
            ("random2", random_sequence(2, 200_000))]


def write_fasta(folder, name, sequence):
    path = os.path.join(folder, name + ".fa")
    with open(path, "w") as f:
        f.write(f">{name}\n")
        for i in range(0, len(sequence), 60):
            f.write(sequence[i:i + 60] + "\n")
    return path


def run_kq(kq, args):
    run = subprocess.run([kq] + args, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"kq {' '.join(args)} failed ({run.returncode}): {run.stderr}")
    return run.stdout


def tsv_rows(text):
    lines = text.splitlines()
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


def enzyme_list_file(folder, names):
    path = os.path.join(folder, "enzymes.txt")
    with open(path, "w") as f:
        f.write("\n".join(names) + "\n")
    return path


class Checker:
    def __init__(self):
        self.failures = 0
        self.checks = 0

    def equal(self, what, got, want, limit=8):
        self.checks += 1
        if got != want:
            self.failures += 1
            print(f"MISMATCH {what}")
            if isinstance(got, (set, frozenset)) and isinstance(want, (set, frozenset)):
                print(f"  only kq:   {sorted(got - want)[:limit]}")
                print(f"  only peer: {sorted(want - got)[:limit]}")
            else:
                print(f"  kq:   {str(got)[:400]}")
                print(f"  peer: {str(want)[:400]}")

    def finish(self):
        print(f"{self.checks} comparisons, {self.failures} mismatched")
        sys.exit(1 if self.failures else 0)


def temp_folder():
    return tempfile.TemporaryDirectory(prefix="kq-peer-")
