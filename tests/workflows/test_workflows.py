#!/usr/bin/env python3
"""kq under the workflow engines: Snakemake, CWL (cwltool) and GNU parallel.

    test_workflows.py [CLASS...]     KQ_PROGRAM names the kq to run

Each engine's class needs the engine on PATH and is skipped without it (the
process exits 77, CTest's skip code, when every test it ran was skipped);
MergeScript, the merge step on damaged tables, needs Python alone.

Five small samples (lambda, a gzip file, three records in one file, a
circular plasmid with an EcoRI site across its origin, CR LF lines) go
through the workflow; its merged table is held against figures counted here
from the sequences (lengths, GC, cuts, fragments) and against kq run by hand
(masses).
"""

import gzip
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
KQ = os.environ.get("KQ_PROGRAM", shutil.which("kq") or "kq")
ENZYMES = {"EcoRI": "GAATTC", "BamHI": "GGATCC", "HindIII": "AAGCTT"}
COMPOSITION_HEADER = "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double"


def engine_env():
    """The environment the engines run in: kq first on PATH."""
    env = dict(os.environ)
    env["PATH"] = str(Path(KQ).resolve().parent) + os.pathsep + env.get("PATH", "")
    return env


def run(command, cwd=None, check=True):
    done = subprocess.run(command, cwd=cwd, env=engine_env(), text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, command))} exited {done.returncode}\n"
                             f"{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    return done


def random_bases(rng, length, alphabet="ACGT"):
    return "".join(rng.choice(alphabet) for _ in range(length))


def fasta(records, line_end="\n", width=60):
    text = ""
    for header, seq in records:
        text += ">" + header + line_end
        text += "".join(seq[i:i + width] + line_end for i in range(0, len(seq), width))
    return text


class Sample:
    def __init__(self, name, file_name, records, circular=False):
        self.name, self.file_name, self.records, self.circular = name, file_name, records, circular

    def expected_counts(self):
        """(length, g + c, cuts per enzyme, fragments), counted here."""
        length = gc = fragments = 0
        cuts = dict.fromkeys(ENZYMES, 0)
        for _, seq in self.records:
            seq = seq.upper()
            length += len(seq)
            gc += seq.count("G") + seq.count("C")
            # Every site is a palindrome: once per position, across the origin
            # of a circular record too.
            searched = seq + seq[:5] if self.circular else seq
            record_cuts = 0
            for enzyme, site in ENZYMES.items():
                found = sum(1 for m in re.finditer(f"(?={site})", searched) if m.start() < len(seq))
                cuts[enzyme] += found
                record_cuts += found
            fragments += record_cuts if self.circular and record_cuts else record_cuts + 1
        return length, gc, cuts, fragments


def make_samples(folder):
    """The five samples, written into folder; returns them by name."""
    rng = random.Random(20270101)
    lambda_text = (ROOT / "distribution/sources/lambda.fasta").read_text()
    lambda_seq = "".join(lambda_text.splitlines()[1:])
    plasmid = "ATTC" + random_bases(rng, 2990) + "GA"  # GAATTC across the origin
    contigs = [("contig1 first", random_bases(rng, 5000).lower()),
               ("contig2", random_bases(rng, 3000, "ACGTN")),
               ("contig3 last", "GAATTC" + random_bases(rng, 700) + "GGATCC")]
    gzipped = random_bases(rng, 20000)
    crlf = random_bases(rng, 4000).lower()
    samples = [
        Sample("lambda", "lambda.fa", [("NC_001416.1 lambda", lambda_seq)]),
        Sample("random", "random.fa.gz", [("random20k", gzipped)]),
        Sample("contigs", "contigs.fasta", contigs),
        Sample("pDemo", "pDemo.fa", [("pDemo circular", plasmid)], circular=True),
        Sample("crlf", "crlf.fna", [("crlf", crlf)]),
    ]
    folder.mkdir(parents=True, exist_ok=True)
    for sample in samples:
        line_end = "\r\n" if sample.name == "crlf" else "\n"
        text = fasta(sample.records, line_end, 70 if sample.name == "contigs" else 60)
        if sample.file_name.endswith(".gz"):
            (folder / sample.file_name).write_bytes(gzip.compress(text.encode()))
        else:
            (folder / sample.file_name).write_text(text, newline="")
    return {s.name: s for s in samples}


def kq_composition(path):
    """kq composition of a file, run by hand: its rows below the header."""
    lines = run([KQ, "composition", "--format", "tsv", str(path)]).stdout.splitlines()
    assert lines[0] == COMPOSITION_HEADER, lines[0]
    return [dict(zip(COMPOSITION_HEADER.split("\t"), line.split("\t"))) for line in lines[1:]]


def expected_summary(samples, folder):
    """The merged table the workflows must write, line by line."""
    lines = ["\t".join(["sample", "records", "length", "gc", "mass_single", "mass_double"]
                       + [f"cuts_{e}" for e in ENZYMES] + ["fragments"])]
    for name in sorted(samples):
        sample = samples[name]
        length, gc, cuts, fragments = sample.expected_counts()
        rows = kq_composition(folder / sample.file_name)
        assert [int(r["length"]) for r in rows] == [len(s) for _, s in sample.records]
        if len(rows) == 1:
            gc_text = rows[0]["gc"]
        else:
            # g + c of the whole length, two decimals rounded half up
            hundredths = (gc * 20000 // length + 1) // 2
            gc_text = f"{hundredths // 100}.{hundredths % 100:02d}"
        masses = [str(sum(Decimal(r[c]) for r in rows)) if len(rows) > 1 else rows[0][c]
                  for c in ("mass_single", "mass_double")]
        lines.append("\t".join([name, str(len(sample.records)), str(length), gc_text] + masses
                               + [str(cuts[e]) for e in ENZYMES] + [str(fragments)]))
    return lines


class WorkflowCase(unittest.TestCase):
    engine = None

    def setUp(self):
        if shutil.which(self.engine) is None:
            self.skipTest(f"{self.engine} is not installed")
        self.tmp = Path(tempfile.mkdtemp(prefix=f"kq-{self.engine}-"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.samples = make_samples(self.tmp / "samples")


class Snakemake(WorkflowCase):
    engine = "snakemake"

    def snakemake(self, *options, check=True):
        config = self.tmp / "config.yaml"
        config.write_text(f"samples: {self.tmp / 'samples'}\nresults: results\n"
                          f"enzymes: [{', '.join(ENZYMES)}]\ncircular: [crlf]\nthreads: 2\n")
        return run(["snakemake", "--snakefile", ROOT / "workflow/Snakefile",
                    "--directory", self.tmp / "work", "--configfile", config,
                    "--cores", "4", "--printshellcmds", *options], check=check)

    def test_merged_table_then_nothing_to_do(self):
        self.samples["crlf"].circular = True  # by the config's list
        first = self.snakemake()
        work = self.tmp / "work"
        summary = work / "results/summary.tsv"
        self.assertEqual(summary.read_text().splitlines(),
                         expected_summary(self.samples, self.tmp / "samples"))
        self.assertIn("-j 2", first.stdout + first.stderr)  # threads: reaches kq
        for name, sample in self.samples.items():
            for step, ending in [("composition", "composition.tsv"), ("sites", "sites.bed"),
                                 ("digest", "digest.tsv"), ("translate", "translate.faa")]:
                self.assertTrue((work / f"results/{name}/{name}.{ending}").is_file())
                self.assertTrue((work / f"logs/{name}/{step}.log").is_file())
                self.assertTrue((work / f"benchmarks/{name}/{step}.tsv").is_file())
            headers = [line for line in (work / f"results/{name}/{name}.translate.faa")
                       .read_text().splitlines() if line.startswith(">")]
            self.assertEqual(len(headers), 6 * len(sample.records))
            self.assertEqual({h[1:].split()[0] for h in headers},
                             {header.split()[0] for header, _ in sample.records})

        # Nothing beside the named outputs, and kq silent on success (no
        # progress line in a log).
        self.assertEqual(sorted(p.name for p in work.iterdir()),
                         [".snakemake", "benchmarks", "logs", "results"])
        for log in (work / "logs").rglob("*.log"):
            self.assertEqual(log.read_text(), "", log)

        outputs = {p: p.stat().st_mtime_ns for p in (work / "results").rglob("*") if p.is_file()}
        second = self.snakemake()
        self.assertIn("Nothing to be done", second.stdout + second.stderr)
        self.assertEqual({p: p.stat().st_mtime_ns for p in outputs}, outputs)

    def test_corrupt_sample_fails_alone(self):
        good = gzip.compress(b">broken\n" + b"ACGT" * 5000)
        bad = self.tmp / "samples/broken.fa.gz"
        bad.write_bytes(good[: len(good) // 2])
        done = self.snakemake("--keep-going", check=False)
        self.assertNotEqual(done.returncode, 0)
        work = self.tmp / "work"
        for step in ["composition", "sites", "digest", "translate"]:
            log = (work / f"logs/broken/{step}.log").read_text()
            self.assertIn(str(bad), log, step)
            self.assertFalse(any((work / "results/broken").glob(f"*{step}*")), step)
            for name in self.samples:
                self.assertTrue(any((work / f"results/{name}").glob(f"{name}.{step}.*")), name)
        self.assertFalse((work / "results/summary.tsv").exists())


class Cwl(WorkflowCase):
    engine = "cwltool"

    def test_every_description_is_valid(self):
        descriptions = sorted((ROOT / "cwl").glob("*.cwl"))
        self.assertGreaterEqual(len(descriptions), 8)
        for description in descriptions:
            with self.subTest(description.name):
                run(["cwltool", "--validate", description])

    def test_software_requirement_names_the_version_kq_prints(self):
        lines = run([KQ, "--version"]).stdout.splitlines()
        self.assertEqual(len(lines), 1)
        version = re.fullmatch(r"kq (\d+\.\d+)", lines[0])
        self.assertIsNotNone(version, lines[0])
        for description in sorted((ROOT / "cwl").glob("kq-*.cwl")):
            with self.subTest(description.name):
                self.assertIn(f'version: ["{version.group(1)}"]', description.read_text())

    def test_every_tool_runs_with_every_option(self):
        # Each option a description binds reaches kq, which refuses one it
        # does not know (exit 2): a wrong prefix fails here, not in a user's run.
        names = self.tmp / "names.txt"
        names.write_text("BamHI\n")
        sequence = {"class": "File", "path": str(self.tmp / "samples/lambda.fa")}
        names_file = {"class": "File", "path": str(names)}
        cases = [
            ("kq-composition.cwl", {"sequence": sequence, "format": "json", "threads": 2},
             "lambda.composition.json"),
            ("kq-sites.cwl", {"sequence": sequence, "enzymes": ["EcoRI"], "typed_sites": ["GANTC"],
                              "enzyme_file": names_file, "commercial": True, "supplier": ["N"],
                              "circular": True, "max_cuts": 1000, "min_cuts": 1, "format": "tsv",
                              "threads": 2}, "lambda.sites.tsv"),
            ("kq-digest.cwl", {"sequence": sequence, "enzymes": ["EcoRI"], "typed_sites": ["GANTC"],
                               "enzyme_file": names_file, "commercial": False, "supplier": ["N"],
                               "circular": True, "by_length": True, "format": "bed"},
             "lambda.digest.bed"),
            ("kq-translate.cwl", {"sequence": sequence, "frame": "1,-1", "table": 11,
                                  "to_stop": True, "template": True, "width": 0},
             "lambda.translate.faa"),
            ("kq-translate.cwl", {"sequence": sequence, "frames": 3}, "lambda.translate.faa"),
            ("kq-check.cwl", {"sequence": sequence, "iupac": True, "format": "json"},
             "lambda.check.json"),
            ("kq-enzymes.cwl", {"patterns": ["Eco*", "BamHI"], "supplier": ["N"], "commercial": True,
                                "min_site_length": 6, "sticky": True, "format": "json"},
             "enzymes.json"),
            ("kq-enzymes.cwl", {"blunt": True}, "enzymes.tsv"),
        ]
        for number, (tool, inputs, output) in enumerate(cases):
            with self.subTest(tool=tool, inputs=sorted(inputs)):
                job = self.tmp / f"job{number}.json"
                job.write_text(json.dumps(inputs))
                out = self.tmp / f"out{number}"
                run(["cwltool", "--outdir", out, ROOT / "cwl" / tool, job], cwd=self.tmp)
                self.assertGreater((out / output).stat().st_size, 0)

    def test_workflow_writes_the_merged_table(self):
        job = self.tmp / "job.yml"
        job.write_text("sequences:\n" + "".join(
            f"  - {{class: File, path: {self.tmp / 'samples' / s.file_name}}}\n"
            for s in self.samples.values()) + f"enzymes: [{', '.join(ENZYMES)}]\n")
        out = self.tmp / "out"
        run(["cwltool", "--parallel", "--outdir", out, "--basedir", self.tmp,
             ROOT / "cwl/samples.cwl", job], cwd=self.tmp)
        self.assertEqual((out / "summary.tsv").read_text().splitlines(),
                         expected_summary(self.samples, self.tmp / "samples"))
        self.assertEqual(len(list(out.glob("*.translate.faa"))), len(self.samples))


class Parallel(WorkflowCase):
    engine = "parallel"

    def test_exit_status_counts_the_failed_jobs(self):
        good = [self.tmp / "samples" / s.file_name for s in self.samples.values()]
        corrupt = self.tmp / "samples/corrupt.fa.gz"
        whole = gzip.compress(b">c\n" + b"GAATTC" * 4000)
        corrupt.write_bytes(whole[: len(whole) - 20])
        missing = self.tmp / "samples/missing.fa"
        cases = [("all good", "EcoRI,BamHI", good, 0),
                 ("a corrupt gzip and a missing file", "EcoRI", good + [corrupt, missing], 2),
                 ("an unknown enzyme", "NoSuchEnzymeI", good, len(good))]
        for label, enzymes, files, failed in cases:
            with self.subTest(label):
                out = Path(tempfile.mkdtemp(dir=self.tmp))
                done = run(["parallel", "--plus", "--joblog", "jobs.log", "-j", "4", KQ, "sites",
                            "-e", enzymes, "--format", "bed", "-o", "{/..}.bed", "{}", ":::",
                            *files], cwd=out, check=False)
                self.assertEqual(done.returncode, failed, done.stderr)
                log = (out / "jobs.log").read_text().splitlines()[1:]
                self.assertEqual(len(log), len(files))
                self.assertEqual(sum(1 for line in log if line.split("\t")[6] != "0"), failed)
                # Nothing but the named outputs: one BED per job that did not fail.
                written = sorted(p.name for p in out.iterdir() if p.name != "jobs.log")
                self.assertEqual(len(written), len(files) - failed, written)
                self.assertTrue(all(name.endswith(".bed") for name in written), written)


class MergeScript(unittest.TestCase):
    """The merge step's own refusals: a damaged table stops it, named."""

    HEADER = COMPOSITION_HEADER + "\n"
    ROW = "r1\t10\t3\t2\t2\t3\t0\t40.00\t3237\t6474\n"
    DIGEST = "record\tstart\tend\tlength\tleft\tright\nr1\t1\t10\t10\t.\t.\n"

    def merge(self, folder, composition, bed, digest, enzymes="EcoRI"):
        (folder / "s.composition.tsv").write_text(composition)
        (folder / "s.sites.bed").write_text(bed)
        (folder / "s.digest.tsv").write_text(digest)
        return subprocess.run([sys.executable, ROOT / "workflow/scripts/merge_samples.py",
                               "--enzymes", enzymes, "--folder", folder], text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def test_bad_tables_are_refused_naming_the_file(self):
        cases = [
            ("no column gc", self.HEADER.replace("\tgc", "") + self.ROW, "", self.DIGEST,
             "s.composition.tsv: no column gc"),
            ("a row cut short", self.HEADER + self.ROW[:20] + "\n", "", self.DIGEST,
             "s.composition.tsv, line 2"),
            ("no record", self.HEADER, "", self.DIGEST, "s.composition.tsv: no record"),
            ("an enzyme not asked for", self.HEADER + self.ROW, "r1\t0\t6\tBamHI\t.\t+\n",
             self.DIGEST, "s.sites.bed, line 1: enzyme BamHI"),
            ("a BED line of 3 fields", self.HEADER + self.ROW, "r1\t0\t6\n", self.DIGEST,
             "s.sites.bed, line 1: 3 fields"),
            ("an empty digest", self.HEADER + self.ROW, "", "", "s.digest.tsv: empty"),
        ]
        for label, composition, bed, digest, error in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                done = self.merge(Path(folder), composition, bed, digest)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                self.assertIn(error, done.stderr)

    def test_a_sample_without_its_digest_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "t.composition.tsv").write_text(self.HEADER + self.ROW)
            (Path(folder) / "t.sites.bed").write_text("")
            done = self.merge(Path(folder), self.HEADER + self.ROW, "", self.DIGEST)
            self.assertEqual(done.returncode, 1)
            self.assertIn("t.composition.tsv: no t.digest.tsv beside it", done.stderr)

    def test_good_tables_make_one_row_each(self):
        with tempfile.TemporaryDirectory() as folder:
            done = self.merge(Path(folder), self.HEADER + self.ROW,
                              "r1\t0\t6\tEcoRI\t.\t+\nr1\t3\t9\tecori\t.\t+\n", self.DIGEST)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout, "sample\trecords\tlength\tgc\tmass_single\tmass_double"
                             "\tcuts_EcoRI\tfragments\ns\t1\t10\t40.00\t3237\t6474\t2\t1\n")


def main(argv):
    names = argv or ["Snakemake", "Cwl", "Parallel", "MergeScript"]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromName(n, sys.modules[__name__])
                               for n in names)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    return 77 if result.testsRun and len(result.skipped) == result.testsRun else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
