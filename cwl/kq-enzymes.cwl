#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq enzymes
doc: |
  kq's enzyme table (name, site, cut positions, overhang, suppliers),
  filtered by supplier, site length, end type or a name pattern.

hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, enzymes]
arguments:
  - {prefix: -o, valueFrom: enzymes.$(inputs.format)}

inputs:
  patterns:
    type: string[]?
    doc: only names matching these patterns (any case, * and ? as in the shell)
    inputBinding: {position: 1}
  supplier:
    type: string[]?
    doc: only enzymes of these suppliers (letter code or name)
    inputBinding: {prefix: --supplier, itemSeparator: ","}
  commercial:
    type: boolean
    default: false
    inputBinding: {prefix: --commercial}
  min_site_length:
    type: int?
    inputBinding: {prefix: --min-site-length}
  blunt:
    type: boolean
    default: false
    inputBinding: {prefix: --blunt}
  sticky:
    type: boolean
    default: false
    inputBinding: {prefix: --sticky}
  format:
    type:
      type: enum
      symbols: [tsv, json, text]
    default: tsv
    inputBinding: {prefix: --format}

outputs:
  enzymes:
    type: File
    outputBinding:
      glob: enzymes.$(inputs.format)
