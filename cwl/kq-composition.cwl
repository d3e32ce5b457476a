#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq composition
doc: |
  Per record of a sequence file (FASTA or plain, gzip or not): length, the
  counts of a, c, g, t and other letters, GC percentage and the molar mass of
  the single and the double strand.

requirements:
  ResourceRequirement:
    coresMin: $(inputs.threads)
hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, composition]
arguments:
  - {prefix: -j, valueFrom: $(runtime.cores)}
  - {prefix: -o, valueFrom: $(inputs.sequence.nameroot).composition.$(inputs.format)}

inputs:
  sequence:
    type: File
    doc: FASTA or plain sequence file, gzip-compressed or not
    inputBinding: {position: 1}
  format:
    type:
      type: enum
      symbols: [tsv, json, text]
    default: tsv
    inputBinding: {prefix: --format}
  threads:
    type: int
    default: 1
    doc: threads of kq (its -j)

outputs:
  composition:
    type: File
    outputBinding:
      glob: $(inputs.sequence.nameroot).composition.$(inputs.format)
