#!/usr/bin/env cwl-runner
cwlVersion: v1.2
class: CommandLineTool
label: kq translate
doc: |
  Protein of each record in the chosen reading frames (six by default) and
  NCBI genetic code, as FASTA: each header the record's id, then the frame
  and the table.

requirements:
  ResourceRequirement:
    coresMin: $(inputs.threads)
hints:
  SoftwareRequirement:
    packages:
      kq:
        version: ["6.01"]

baseCommand: [kq, translate]
arguments:
  - {prefix: -j, valueFrom: $(runtime.cores)}
  - {prefix: -o, valueFrom: $(inputs.sequence.nameroot).translate.faa}

inputs:
  sequence:
    type: File
    doc: FASTA or plain sequence file, gzip-compressed or not
    inputBinding: {position: 1}
  frames:
    type: int?
    doc: 1, 3 or 6 frames (kq's default is frame 1 alone)
    inputBinding: {prefix: --frames}
  frame:
    type: string?
    doc: the frames by number instead, as 1,-1
    inputBinding: {prefix: --frame}
  table:
    type: int?
    doc: the NCBI genetic code table (1 by default)
    inputBinding: {prefix: --table}
  to_stop:
    type: boolean
    default: false
    inputBinding: {prefix: --to-stop}
  template:
    type: boolean
    default: false
    doc: read the file as the template strand, triplet by triplet
    inputBinding: {prefix: --template}
  width:
    type: int?
    doc: residues per FASTA line (60 by default; 0 for one line)
    inputBinding: {prefix: --width}
  threads:
    type: int
    default: 1
    doc: threads of kq (its -j)

outputs:
  protein:
    type: File
    outputBinding:
      glob: $(inputs.sequence.nameroot).translate.faa
