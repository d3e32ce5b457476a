#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: Workflow
label: kq over many samples
doc: |
  What workflow/Snakefile does, for a list of sequence files: per file kq
  composition (TSV), kq sites (BED), kq digest (TSV) and kq translate in six
  frames (FASTA), then one table with a row per sample.

    cwltool --outdir results cwl/samples.cwl cwl/samples-job.yml

requirements:
  ScatterFeatureRequirement: {}

inputs:
  sequences:
    type: File[]
    doc: FASTA or plain sequence files, gzip-compressed or not; one sample each
  enzymes:
    type: string[]
    default: [EcoRI, BamHI, HindIII]
  circular:
    type: boolean
    default: false
    doc: every record circular (a header word circular does it per record)
  threads:
    type: int
    default: 2
    doc: threads of each kq job

steps:
  composition:
    run: kq-composition.cwl
    scatter: sequence
    in:
      sequence: sequences
      threads: threads
    out: [composition]
  sites:
    run: kq-sites.cwl
    scatter: sequence
    in:
      sequence: sequences
      enzymes: enzymes
      circular: circular
      threads: threads
    out: [sites]
  digest:
    run: kq-digest.cwl
    scatter: sequence
    in:
      sequence: sequences
      enzymes: enzymes
      circular: circular
      threads: threads
    out: [digest]
  translate:
    run: kq-translate.cwl
    scatter: sequence
    in:
      sequence: sequences
      frames: {default: 6}
      threads: threads
    out: [protein]
  summary:
    run: merge-samples.cwl
    in:
      enzymes: enzymes
      composition: composition/composition
      sites: sites/sites
      digest: digest/digest
    out: [summary]

outputs:
  compositions:
    type: File[]
    outputSource: composition/composition
  site_beds:
    type: File[]
    outputSource: sites/sites
  digests:
    type: File[]
    outputSource: digest/digest
  proteins:
    type: File[]
    outputSource: translate/protein
  summary_table:
    type: File
    outputSource: summary/summary
