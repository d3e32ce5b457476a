#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq digest
doc: |
  The fragments of each record when the chosen enzymes cut together (single,
  double or more digests), linear or circular: start, end, length and the
  enzyme at each end.

requirements:
  ResourceRequirement:
    coresMin: $(inputs.threads)
hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, digest]
arguments:
  - {prefix: -j, valueFrom: $(runtime.cores)}
  - {prefix: -o, valueFrom: $(inputs.sequence.nameroot).digest.$(inputs.format)}

inputs:
  sequence:
    type: File
    doc: FASTA or plain sequence file, gzip-compressed or not
    inputBinding: {position: 1}
  enzymes:
    type: string[]?
    doc: enzyme names (any case) that cut together
    inputBinding: {prefix: -e, itemSeparator: ","}
  typed_sites:
    type: string[]?
    doc: sites typed in, with ambiguity codes (GANTC), each named by its letters
    inputBinding: {prefix: --site, itemSeparator: ","}
  enzyme_file:
    type: File?
    inputBinding: {prefix: --enzyme-file}
  commercial:
    type: boolean
    default: false
    doc: every enzyme with a supplier
    inputBinding: {prefix: --commercial}
  supplier:
    type: string[]?
    doc: the enzymes of these suppliers (letter code or name, as kq enzymes --suppliers lists them)
    inputBinding: {prefix: --supplier, itemSeparator: ","}
  circular:
    type: boolean
    default: false
    inputBinding: {prefix: --circular}
  by_length:
    type: boolean
    default: false
    doc: fragments sorted by length instead of by position
    inputBinding: {prefix: --by-length}
  format:
    type:
      type: enum
      symbols: [tsv, bed, json, text]
    default: tsv
    inputBinding: {prefix: --format}
  threads:
    type: int
    default: 1
    doc: threads of kq (its -j)

outputs:
  digest:
    type: File
    outputBinding:
      glob: $(inputs.sequence.nameroot).digest.$(inputs.format)
