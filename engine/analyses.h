#pragma once
// The three analyses of the engine, one per mode argument.
//
// Each is entered after start-up with the daily result file open, asks for
// the sequence name itself (EngineContext::PromptForSequenceName), writes
// its results and ends by asking for Enter. Failures throw
// kq::dos::RuntimeError and end the run.
//
// Mode 1 lives in protein_analysis.cpp (composition, then the site search
// in site_search_run.cpp), mode 2 in amino_acids_run.cpp, mode 3 in
// source_check.cpp.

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
