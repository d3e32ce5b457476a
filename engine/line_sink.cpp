/*
 * Passes text straight to the console, file or printer behind each sink, which holds only a
 * reference and buffers nothing itself.
 */
#include "engine/line_sink.h"

#include "dos/console.h"
#include "dos/printer.h"
#include "shared/output_file.h"

namespace kq::engine {

void ConsoleSink::Write(std::string_view text) {
    console_.Write(text);
}
void ConsoleSink::WriteLine(std::string_view text) {
    console_.WriteLine(text);
}

void OutputFileSink::Write(std::string_view text) {
    file_.Write(text);
}
// The file adds the line end itself, so LineEnd() must return the same bytes or gathered lines
// would end differently.
void OutputFileSink::WriteLine(std::string_view text) {
    file_.WriteLine(text);
}

void PrinterSink::Write(std::string_view text) {
    printer_.Write(text);
}
void PrinterSink::WriteLine(std::string_view text) {
    printer_.WriteLine(text);
}

}  // namespace kq::engine
