#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq check
doc: |
  Every byte of a sequence file that is not a nucleotide letter, with its
  record and position. kq exits 1 when it finds any, so the step fails and
  the workflow stops: a gate before the other steps.

hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, check]
arguments:
  - {prefix: -o, valueFrom: $(inputs.sequence.nameroot).check.$(inputs.format)}

inputs:
  sequence:
    type: File
    inputBinding: {position: 1}
  iupac:
    type: boolean
    default: false
    doc: accept the ambiguity letters (R Y S W K M B D H V N)
    inputBinding: {prefix: --iupac}
  format:
    type:
      type: enum
      symbols: [tsv, json, text]
    default: tsv
    inputBinding: {prefix: --format}

outputs:
  report:
    type: File
    outputBinding:
      glob: $(inputs.sequence.nameroot).check.$(inputs.format)
