#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq sites
doc: |
  Every site of the chosen enzymes or typed sites on both strands of each
  record: BED (0-based, half-open, with the strand), TSV (1-based, with the
  cut positions on both strands), JSON or text.

requirements:
  ResourceRequirement:
    coresMin: $(inputs.threads)
hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, sites]
arguments:
  - {prefix: -j, valueFrom: $(runtime.cores)}
  - {prefix: -o, valueFrom: $(inputs.sequence.nameroot).sites.$(inputs.format)}

inputs:
  sequence:
    type: File
    doc: FASTA or plain sequence file, gzip-compressed or not
    inputBinding: {position: 1}
  enzymes:
    type: string[]?
    doc: enzyme names (any case), as kq enzymes lists them
    inputBinding: {prefix: -e, itemSeparator: ","}
  typed_sites:
    type: string[]?
    doc: sites typed in, with ambiguity codes (GANTC), each named by its letters
    inputBinding: {prefix: --site, itemSeparator: ","}
  enzyme_file:
    type: File?
    doc: a file of enzyme names, one a line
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
    doc: read every record as a circular molecule (a header word circular does it per record)
    inputBinding: {prefix: --circular}
  max_cuts:
    type: int?
    doc: only enzymes cutting each record at most this often (1 for unique cutters)
    inputBinding: {prefix: --max-cuts}
  min_cuts:
    type: int?
    inputBinding: {prefix: --min-cuts}
  format:
    type:
      type: enum
      symbols: [bed, tsv, json, text]
    default: bed
    inputBinding: {prefix: --format}
  threads:
    type: int
    default: 1
    doc: threads of kq (its -j)

outputs:
  sites:
    type: File
    outputBinding:
      glob: $(inputs.sequence.nameroot).sites.$(inputs.format)
