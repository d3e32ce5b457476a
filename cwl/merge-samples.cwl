#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: merge the per-sample tables
doc: |
  One table with a row per sample (records, length, GC %, masses, cuts per
  enzyme, fragments) from the composition, sites and digest files of each
  sample: the workflow's own script, workflow/scripts/merge_samples.py. The
  files are staged into the job's folder and the script reads that folder,
  so the command line stays short for any number of samples.

requirements:
  InitialWorkDirRequirement:
    listing:
      - $(inputs.composition)
      - $(inputs.sites)
      - $(inputs.digest)
hints:
  SoftwareRequirement:
    packages:
      python3: {}

baseCommand: python3
arguments:
  - valueFrom: $(inputs.script.path)
    position: 0
  - {prefix: -o, valueFrom: summary.tsv, position: 1}
  - {prefix: --folder, valueFrom: $(runtime.outdir), position: 3}

inputs:
  script:
    type: File
    default:
      class: File
      location: ../workflow/scripts/merge_samples.py
  enzymes:
    type: string[]
    inputBinding: {prefix: --enzymes, itemSeparator: ",", position: 2}
  composition: File[]
  sites: File[]
  digest: File[]

outputs:
  summary:
    type: File
    outputBinding:
      glob: summary.tsv
