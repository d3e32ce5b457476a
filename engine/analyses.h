#pragma once
// The three analyses of the engine, one per mode argument.
//
// Each is entered after start-up with the daily result file open, asks for
// the sequence name itself (EngineContext::PromptForSequenceName), writes
// its results and ends by asking for Enter. Failures throw
// kq::dos::RuntimeError and end the run.
//
// Mode 1 lives in protein_analysis.cpp (composition, then the site search);
// modes 2 and 3 in their own files. Until those land, pending_analyses.cpp
// holds placeholders; whoever adds the real definitions deletes it.

namespace kq::engine {

class EngineContext;

// Mode "1": composition count with its progress bar, then the restriction
// site search over every site of "rslist".
void RunProteinAnalysis(EngineContext& context);
// Mode "2": codon translation and the amino acid count report.
void RunAminoAcidsAnalysis(EngineContext& context);
// Mode "3": the source check.
void RunSourceCheck(EngineContext& context);

}  // namespace kq::engine
