/*
 * Models one run of the engine in memory: from the folders, the argument and the typed name it
 * works out the screen text, the files, the printer's text and any error, without touching the
 * disk. RunEngine builds an Engine, whose Go calls Start; that reads both option files, opens the
 * daily file and picks one of three analyses by the argument. The analyses read files of the
 * current folder through TextReader and RecordReader and write straight into the outcome's own
 * copy of the tree. A failed operation throws Failure, which Go turns into an exit number and a
 * message, keeping everything written up to then.
 */
#include "reference_engine.h"

#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

namespace kq::reference {
namespace {

// ---------------------------------------------------------------------------
// Failures: a checked operation that fails ends the run with its number.

struct Failure {
    int number;
    // The file or folder the failed operation was given; Go puts it into the message as it is, not
    // passed through Shown.
    std::string name;
};

// These numbers serve twice: as the run's exit code and as the key for the wording in Reason.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kInvalidNumericFormat = 106;

// ---------------------------------------------------------------------------
// Formatting.

std::string RightAligned(std::string text, std::size_t width) {
    // Width is counted in bytes, so a name with multi-byte characters gets fewer blanks than its
    // look suggests. Text that is already wide enough is returned uncut: a long name pushes its
    // row to the right.
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Every figure is exact: the model holds its files in memory, so a 64-bit
// count, position or mass (at most 685 g/mol a byte) cannot overflow here.

constexpr std::string_view kLongRule = "-------------------------";

// The code point of the well-formed UTF-8 character at `at` and its length
// in bytes; length 0 when no such character starts there (a lone byte, a
// cut or overlong sequence, a surrogate, a value past U+10FFFF).
std::pair<std::uint32_t, std::size_t> Utf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The smallest code that needs this many bytes. Comparing against it rejects overlong forms:
    // C0 80 decodes to 0, which is below 0x80.
    std::uint32_t least = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        // Plain ASCII ends here too, along with stray continuation bytes, so length 0 does not
        // mean a bad byte. Shown handles all of these in its single-byte branch.
        return {0, 0};
    }
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < 0x80 || next > 0xBF)
            return {0, 0};
        // Each continuation byte adds six bits: C2 85 starts as 2 and becomes 2 * 64 + 5 = 0x85.
        code = code * 64 + (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

// Bytes 7 to 13 index the letters, so 9 gives letters[2], "\t". Any other byte becomes three octal
// digits, leading zeros included: 155 is 2 * 64 + 3 * 8 + 3 and gives "\233".
void PutEscape(std::string& out, unsigned char byte) {
    const char* const letters = "abtnvfr";
    out.push_back('\\');
    if (byte >= 7 && byte <= 13) {
        out.push_back(letters[byte - 7]);
        return;
    }
    out.push_back(static_cast<char>('0' + byte / 64));
    out.push_back(static_cast<char>('0' + byte / 8 % 8));
    out.push_back(static_cast<char>('0' + byte % 8));
}

// A name as the engine writes it to the screen and to its files: each
// control byte (below 32, 127, a C1 control in UTF-8 or a byte 128 to 159
// that belongs to no UTF-8 character) as "\a" ... "\r" or three octal
// digits; every other byte as it is.
std::string Shown(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto [code, length] = Utf8At(name, i);
        if (length > 0) {
            for (std::size_t k = 0; k < length; ++k) {
                // Utf8At reports a length only for codes from 0x80 up, so this test picks exactly
                // the C1 controls. All bytes of such a character are escaped one by one: U+0085,
                // stored as C2 85, shows as "\302\205".
                if (code <= 0x9F)
                    PutEscape(out, static_cast<unsigned char>(name[i + k]));
                else
                    out.push_back(name[i + k]);
            }
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 32 || byte == 127 || (byte >= 128 && byte <= 159))
            PutEscape(out, byte);
        else
            out.push_back(name[i]);
        // After a malformed sequence only one byte is passed over, so that a good character
        // starting at the next byte is still recognised.
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------
// A text file being read: lines end with CR LF, LF or a lone CR; the
// end-of-file mark (character 26) ends the file.

class TextReader {
  public:
    // Only a view is kept: the file's bytes must outlive the reader and must not be changed while
    // it is in use.
    explicit TextReader(std::string_view bytes) : bytes_(bytes) {}

    // The mark is never stepped over, so once this is true it stays true, and bytes behind the
    // mark are never read. Code and AtLineEnd index without a check, so this has to be tested
    // before them.
    bool AtEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == '\x1a'; }

    // The rest of the current line, at most `max` characters kept; the line
    // end is skipped.
    std::string ReadLine(std::size_t max = 255) {
        std::string line;
        while (!AtEnd() && !AtLineEnd()) {
            // Characters past the limit are still consumed, only not kept; otherwise the next call
            // would return the tail of this line as a line of its own.
            if (line.size() < max)
                line.push_back(bytes_[pos_]);
            ++pos_;
        }
        SkipLineEnd();
        return line;
    }

    // A number line: blanks and control characters are skipped across line
    // ends, the word after them (at most 32 characters) must be a decimal
    // integer, an empty word (end of file) is 0; the rest of the line is
    // skipped.
    std::int16_t ReadNumber(const std::string& fileName) {
        while (!AtEnd() && Code() <= 32) ++pos_;
        std::string word;
        // A longer word is cut at 32 characters and its tail falls to the skipping of the rest of
        // the line. Text after a blank is dropped the same way, so "1 yes" reads as 1.
        while (!AtEnd() && Code() > 32 && word.size() < 32) {
            word.push_back(bytes_[pos_]);
            ++pos_;
        }
        std::int16_t value = 0;
        if (!word.empty())
            value = Decimal(word, fileName);
        while (!AtEnd() && !AtLineEnd()) ++pos_;
        SkipLineEnd();
        return value;
    }

  private:
    unsigned Code() const { return static_cast<unsigned char>(bytes_[pos_]); }
    bool AtLineEnd() const { return bytes_[pos_] == '\r' || bytes_[pos_] == '\n'; }

    void SkipLineEnd() {
        if (AtEnd())
            return;
        // CR LF is taken as one line end; without the look at the second byte, the LF would come
        // back as an extra empty line.
        if (bytes_[pos_] == '\r') {
            ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
                ++pos_;
        } else if (bytes_[pos_] == '\n') {
            ++pos_;
        }
    }

    static std::int16_t Decimal(const std::string& word, const std::string& fileName) {
        // The word must not be empty, which ReadNumber ensures. One leading sign is allowed, but a
        // sign with no digit behind it is a format error.
        std::size_t i = 0;
        bool negative = false;
        if (word[0] == '-' || word[0] == '+') {
            negative = word[0] == '-';
            i = 1;
        }
        if (i == word.size())
            throw Failure{kInvalidNumericFormat, fileName};
        // A value beyond 16 bits is held as the nearest 16-bit value.
        std::int64_t value = 0;
        for (; i < word.size(); ++i) {
            if (word[i] < '0' || word[i] > '9')
                throw Failure{kInvalidNumericFormat, fileName};
            // Growth stops above 100000, so a long run of digits cannot overflow, yet each
            // remaining character is still checked. "99999999" stops at 999999 and is then held to
            // 32767.
            if (value <= 100000)
                value = value * 10 + (word[i] - '0');
        }
        // The sign is applied before the limits, so that "-40000" ends at -32768 and not at
        // -32767.
        if (negative)
            value = -value;
        if (value > 32767)
            value = 32767;
        if (value < -32768)
            value = -32768;
        return static_cast<std::int16_t>(value);
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// A file of 1-byte records being read.

class RecordReader {
  public:
    explicit RecordReader(const std::string& bytes) : bytes_(bytes) {}
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // There is no bounds check here, so callers must see AtEnd return false first, or know from
    // the size that enough bytes remain.
    char Read() { return bytes_[pos_++]; }
    // Going to Size() is allowed and makes AtEnd true; the site search ends that way. A negative
    // record must not be passed.
    void Seek(std::int64_t record) { pos_ = static_cast<std::size_t>(record); }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// The residue and triplet tables of the translation.

struct Entry {
    const char* one;
    const char* three;
    const char* whole;
    int mass;
    // Slots without an initialiser are null pointers, which the search has to pass over before
    // comparing.
    std::array<const char*, 6> triplets;
};

// The position in this table is the residue's number everywhere else: kLabels and the counts share
// it, and AminoAcidsAnalysis reads two counts by fixed index, so entries must not be reordered on
// their own. The triplets are those of the template strand, which is why methionine is "tac", the
// complement of the start codon AUG. Together the rows cover all 64 combinations of a, c, g and t
// once each.
const std::array<Entry, 21> kEntries = {{
    {"A", "ala", "alanine", 89, {"cga", "cgg", "cgt", "cgc"}},
    {"R", "arg", "arginine", 174, {"gca", "gcg", "gct", "gcc", "tct", "tcc"}},
    {"N", "asn", "asparagine", 132, {"tta", "ttg"}},
    {"D", "asp", "aspartic acid", 133, {"cta", "ctg"}},
    {"C", "cys", "cysteine", 121, {"aca", "acg"}},
    {"E", "glu", "glutamic acid", 147, {"ctt", "ctc"}},
    {"Q", "gln", "glutamine", 146, {"gtt", "gtc"}},
    {"G", "gly", "glycine", 75, {"cca", "cct", "ccg", "ccc"}},
    {"H", "his", "histidine", 155, {"gta", "gtg"}},
    {"I", "ile", "isoleucine", 131, {"taa", "tag", "tat"}},
    {"L", "leu", "leucine", 131, {"gaa", "gag", "gat", "gac", "aat", "aac"}},
    {"K", "lys", "lysine", 146, {"ttt", "ttc"}},
    {"M", "met", "methionine", 149, {"tac"}},
    {"F", "phe", "phenylalanine", 165, {"aaa", "aag"}},
    {"P", "pro", "proline", 115, {"gga", "ggg", "ggt", "ggc"}},
    {"S", "ser", "serine", 105, {"aga", "agc", "agt", "agg", "tca", "tcg"}},
    {"T", "thr", "threonine", 119, {"tga", "tgg", "tgc", "tgt"}},
    {"W", "trp", "tryptophan", 204, {"acc"}},
    {"Y", "tyr", "tyrosine", 181, {"ata", "atg"}},
    {"V", "val", "valine", 117, {"caa", "cag", "cat", "cac"}},
    {"|", "---", "<stop codon>", 0, {"att", "atc", "act"}},
}};

// Must stay in step with kEntries, as CountBlock pairs label i with count i. The blank in front
// and the equals sign are part of the text.
const std::array<const char*, 21> kLabels = {
    " Alanine = ",       " Arginine = ",  " Asparagine = ", " Aspartic acid = ", " Cysteine = ",
    " Glutamic acid = ", " Glutamine = ", " Glycine = ",    " Histidine = ",     " Isoleucine = ",
    " Leucine = ",       " Lysine = ",    " Methionine = ", " Phenylalanine = ", " Proline = ",
    " Serine = ",        " Threonine = ", " Tryptophan = ", " Tyrosine = ",      " Valine = ",
    " <Stop codon> = ",
};

// ---------------------------------------------------------------------------
// One run.

// An output text channel kept as bytes: the screen ends lines with "\n",
// files and the printer with CR LF.
void Put(std::string& out, std::string_view text) {
    out.append(text);
}
void PutLine(std::string& out, std::string_view text, std::string_view end) {
    out.append(text);
    out.append(end);
}

enum class Dir { kDatabase, kOptions, kResults };

class Engine {
  public:
    // The tree and the printer's text are copied, so the run changes its own picture and leaves
    // the input as it was. The input itself is held by reference and must outlive the engine.
    explicit Engine(const RunInput& input) : in_(input) {
        out_.tree = input.tree;
        out_.printer = input.printerBefore;
    }

    // Usable once per Engine, because the outcome is moved out at the end. The move is spelled out
    // since a member, unlike a local variable, would otherwise be copied. On a failure, screen
    // text and files from before it stay in the outcome.
    RunOutcome Go() {
        try {
            Start();
        } catch (const Failure& failure) {
            out_.exitCode = failure.number;
            out_.error = "Runtime error " + Number(failure.number) + ": " + Reason(failure.number) +
                         ": " + failure.name;
        }
        return std::move(out_);
    }

  private:
    static std::string Reason(int number) {
        switch (number) {
            case kFileNotFound:
                return "file not found";
            case kPathNotFound:
                return "path not found";
            case kAccessDenied:
                return "access denied";
            case kInvalidNumericFormat:
                return "invalid numeric format";
            default:
                return "error";
        }
    }

    // --- the current folder and files in it ---

    std::optional<Folder>& FolderOf(Dir dir) {
        switch (dir) {
            case Dir::kDatabase:
                return out_.tree.database;
            case Dir::kOptions:
                return out_.tree.options;
            case Dir::kResults:
                break;
        }
        return out_.tree.results;
    }
    static const char* FolderName(Dir dir) {
        switch (dir) {
            case Dir::kDatabase:
                return "database";
            case Dir::kOptions:
                return "options";
            case Dir::kResults:
                break;
        }
        return "results";
    }

    // The root is used whole, whatever its length: every folder path is
    // the root, a separator and the folder's name.
    void ChangeTo(Dir dir) {
        // A missing folder leaves current_ unchanged. OpenForReading and Create dereference the
        // current folder without a test, so a successful ChangeTo must come before them;
        // ReadOptions makes the first one.
        if (!FolderOf(dir))
            throw Failure{kPathNotFound, FolderName(dir)};
        current_ = dir;
    }

    // A name longer than the file system allows names no path.
    static void CheckName(const std::string& name) {
        // The whole file name counts, extension included: a typed name of 251 bytes plus ".prt"
        // makes 255 and passes, one of 252 fails as a path that is not found.
        if (name.size() > 255)
            throw Failure{kPathNotFound, name};
    }

    // Opens a file of the current folder for reading; its bytes.
    const std::string& OpenForReading(const std::string& name) {
        CheckName(name);
        if (current_ == Dir::kDatabase && out_.tree.subfolders.count(name) != 0)
            throw Failure{kAccessDenied, name};  // a folder opened as a file
        // The result is a reference into the outcome's tree, not a copy, so anything written to
        // that file later in the run would show through it.
        Folder& folder = *FolderOf(current_);
        auto it = folder.find(name);
        if (it == folder.end())
            throw Failure{kFileNotFound, name};
        return it->second;
    }

    // Creates or truncates a file of the current folder; the file's bytes.
    std::string& Create(const std::string& name) {
        CheckName(name);
        if (name.empty())
            throw Failure{kFileNotFound, name};  // an empty name names no file
        // Noted as written as soon as it is created, even if no text follows. An existing file
        // loses its old content here, in contrast to the daily file, which is kept and extended.
        out_.written.insert(std::string(FolderName(current_)) + "/" + name);
        std::string& bytes = (*FolderOf(current_))[name];
        bytes.clear();
        return bytes;
    }

    // --- the screen ---

    void Screen(std::string_view text) { Put(out_.screen, text); }
    void ScreenLine(std::string_view text = {}) { PutLine(out_.screen, text, "\n"); }

    // A line from the keyboard, echoed as a pipe shows it.
    std::string Keyboard(const std::string& typed) {
        // Cut to the same 255 bytes as a line read from a file. The caller gets the raw bytes,
        // since they name files; only the echo is escaped.
        std::string line = typed.substr(0, 255);
        ScreenLine(Shown(line));
        return line;
    }

    // --- the channels ---

    void Daily(std::string_view text) {
        DailyText(text);
        DailyText("\r\n");
    }

    // Text appended to the daily result file. Before the first new text an
    // end-of-file mark in the file's last 128 bytes cuts the file at the
    // first such mark, and a file that then ends without a line end gets
    // one, so the new block never runs into the old last line.
    void DailyText(std::string_view text) {
        // The clean-up runs once per run, at the first text, and so judges only what an earlier
        // run left. A run that adds no text leaves the old content untouched.
        if (!dailyWritten_) {
            dailyWritten_ = true;
            std::string& file = *daily_;
            // For a file of 200 bytes the search starts at byte 72, so a mark at byte 10 is not
            // seen. A short file holding "abc", a mark and "xyz" is cut to "abc" and then gets CR
            // LF.
            const std::size_t tail = file.size() > 128 ? file.size() - 128 : 0;
            const std::size_t mark = file.find('\x1a', tail);
            if (mark != std::string::npos)
                file.resize(mark);
            if (!file.empty() && file.back() != '\n' && file.back() != '\r')
                file += "\r\n";
        }
        daily_->append(text);
    }

    // Until the first call the outcome keeps the state from before the run, so a run that prints
    // nothing does not turn an absent printer file into an empty one.
    void Printer(std::string_view text) {
        // The printer's file is opened for appending at the first line
        // printed, so that it collects every job as paper would.
        if (!out_.printer)
            out_.printer.emplace();
        Put(*out_.printer, text);
    }
    void PrinterLine(std::string_view text = {}) {
        Printer(text);
        Printer("\r\n");
    }

    // --- start-up ---

    void Start() {
        // The order decides what a failing run leaves behind: with no options file the screen
        // holds just this line, and with no results folder the daily file is never made. Any
        // argument other than the three tested below ends the run after start-up.
        ScreenLine("Loading KQ V6.01.....");
        ReadOptions();
        ReadAdvancedOptions();
        ChangeTo(Dir::kResults);
        OpenDaily();
        ScreenLine("DAdero V6.01");
        if (in_.argument == "1")
            ProteinAnalysis();
        if (in_.argument == "2")
            AminoAcidsAnalysis();
        if (in_.argument == "3")
            SourceCheck();
    }

    // The file has no keys, so the order of these reads is its format. If it ends early, the
    // remaining numbers become 0 and the port name empty.
    void ReadOptions() {
        ChangeTo(Dir::kOptions);
        TextReader file(OpenForReading("options"));
        saveAmino_ = file.ReadNumber("options");
        saveStyle_ = file.ReadNumber("options");
        screenStyle_ = file.ReadNumber("options");
        printEnabled_ = file.ReadNumber("options");
        printToLpt1_ = file.ReadNumber("options");
        // ReadNumber has already consumed its own line end, so this takes the very next line,
        // which may be empty. An empty name makes Create fail later if printing to a file is
        // switched on.
        portName_ = file.ReadLine(255);
        printSelection_ = file.ReadNumber("options");
    }

    void ReadAdvancedOptions() {
        TextReader file(OpenForReading("advopt"));
        hideSequence_ = file.ReadNumber("advopt");
        saveCounts_ = file.ReadNumber("advopt");
        disablePrecounts_ = file.ReadNumber("advopt");
        doubleStrand_ = file.ReadNumber("advopt");
        doubleStrand_ = file.ReadNumber("advopt");
    }

    void OpenDaily() {
        // The folder is dereferenced unchecked, relying on the ChangeTo that Start makes just
        // before.
        Folder& results = *out_.tree.results;
        out_.written.insert("results/" + in_.dailyName);
        daily_ = &results[in_.dailyName];  // created empty when missing
    }

    // Leaves the database as the current folder, and the callers count on that for what they open
    // or create next. The name is expected without its extension, as they append ".prt"
    // themselves.
    void NamePrompt() {
        ChangeTo(Dir::kDatabase);
        ScreenLine("Enter name of \"*.prt\" file with protein sequence:");
        ScreenLine(RightAligned("Name:", 12) + RightAligned("Size:", 15));
        // Every entry, files and folders (size 0), in the order of their names.
        std::map<std::string, std::size_t> entries;
        for (const auto& [name, bytes] : *out_.tree.database) entries[name] = bytes.size();
        for (const std::string& name : out_.tree.subfolders) entries[name] = 0;
        for (const auto& [name, size] : entries) {
            // The length test comes first because the subtraction would wrap round for shorter
            // names. A file called just ".prt" is listed, one ending in ".PRT" is not.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".prt") != 0)
                continue;
            ScreenLine(RightAligned(Shown(name), 12) + RightAligned("|", 5) +
                       RightAligned(Number(static_cast<std::int64_t>(size)), 7) + " bp");
        }
        Screen("Your entiry: ");
        name_ = Keyboard(in_.typedName);
    }

    // Nothing is waited for in the model; the empty line typed at the end just adds its line end
    // to the screen.
    void WaitForEnter() { Keyboard(""); }

    // --- the protein analysis ---

    bool ProteinPrinting() const {
        // Selection 3 prints both analyses, 2 this one alone and 1 the amino acids analysis alone.
        return printEnabled_ == 1 && (printSelection_ == 2 || printSelection_ == 3);
    }

    // A line to the protein analysis's print channel, when it has one.
    void ProteinPrint(std::string_view text) {
        if (!ProteinPrinting())
            return;
        // A setting other than 0 or 1 prints nowhere. For 0 the file must already be open, which
        // ProteinAnalysis sees to under the same condition before its first line.
        if (printToLpt1_ == 1)
            PrinterLine(text);
        else if (printToLpt1_ == 0)
            PutLine(*printFile_, text, "\r\n");
    }

    // Counts bases and molar mass in one pass over the sequence, unless that is disabled, then
    // goes over it again for each restriction site listed in "rslist". Findings go to the screen,
    // the daily file and, if chosen, the print channel. The headings are written before the
    // sequence is opened, so an unknown name still leaves them in the daily file.
    void ProteinAnalysis() {
        std::int64_t total = 0, adenine = 0, thymine = 0, guanine = 0, cytosine = 0, mass = 0;
        std::string heading;
        ScreenLine("<Protein analysis option:>");
        NamePrompt();
        // NamePrompt has left the database current, so the print file is created in that folder.
        if (ProteinPrinting() && printToLpt1_ == 0)
            printFile_ = &Create(portName_);
        ProteinPrint(kLongRule);
        ProteinPrint("Protein: " + Shown(name_));
        ChangeTo(Dir::kResults);
        Daily(kLongRule);
        Daily("Protein: " + Shown(name_));
        ChangeTo(Dir::kDatabase);

        RecordReader sequence(OpenForReading(name_ + ".prt"));
        std::int64_t position = 0;
        int steps = 0;
        const std::int64_t size = sequence.Size();
        if (disablePrecounts_ == 0) {
            ScreenLine("Calculating molar masses and counting bases");
            ScreenLine("__________");
            mass = 0;
            // For a double strand each letter stands for a pair: its partner is counted as well
            // and both masses are added, 347 + 338 = 685 for a with t and 348 + 324 = 672 for g
            // with c. Any other byte raises the total but adds no mass and no base.
            const bool dbl = doubleStrand_ == 1;
            while (!sequence.AtEnd()) {
                const char byte = sequence.Read();
                ++total;
                if (byte == 'a') {
                    mass += dbl ? 685 : 347;
                    ++adenine;
                    if (dbl)
                        ++thymine;
                } else if (byte == 'g') {
                    mass += dbl ? 672 : 348;
                    ++guanine;
                    if (dbl)
                        ++cytosine;
                } else if (byte == 't') {
                    mass += dbl ? 685 : 338;
                    ++thymine;
                    if (dbl)
                        ++adenine;
                } else if (byte == 'c') {
                    mass += dbl ? 672 : 324;
                    ++cytosine;
                    if (dbl)
                        ++guanine;
                }
                ++position;
                // The size cannot be 0 here, because the loop has just read a byte.
                const double fraction = static_cast<double>(position) / static_cast<double>(size);
                // One dot is due for each tenth passed, and the ascending loop lets a single byte
                // catch up on several. In a file of two bytes the first (0.5) gives four dots and
                // the second the other six, so a sequence with at least one byte ends with ten, as
                // wide as the ruler above.
                for (int k = 1; k <= 9; ++k) {
                    if (fraction > static_cast<double>(k) / 10.0 && steps == k - 1) {
                        Screen(".");
                        steps = k;
                    }
                }
                if (fraction == 1.0 && steps == 9) {
                    Screen(".");
                    steps = 10;
                }
            }
            // Joining n nucleotides releases n - 1 waters of 18 g/mol, and the second strand loses
            // as many again. A single strand "ac" weighs 347 + 324 - 18 = 653, a double one 685 +
            // 672 - 36 = 1321.
            mass -= 18 * (total - 1);
            if (dbl)
                mass -= 18 * (total - 1);
            if (doubleStrand_ == 0)
                heading = "Counts for single strand DNA";
            else if (doubleStrand_ == 1)
                heading = "Counts for double strand DNA";
            ScreenLine();
            ScreenLine("-----");
            ScreenLine(heading);
            ScreenLine("Molar mass: " + Number(mass) + " g/mol");
            ScreenLine("Total number of nucleotides: " + Number(total));
            ScreenLine("Base count:");
            ScreenLine("     Adenine: " + Number(adenine));
            ScreenLine("     Thymine: " + Number(thymine));
            ScreenLine("     Guanine: " + Number(guanine));
            ScreenLine("     Cytosine: " + Number(cytosine));
            ScreenLine(kLongRule);
            // Daily writes through daily_ and does not look at the current folder. What matters is
            // that the database is current again before the next file is opened.
            ChangeTo(Dir::kResults);
            Daily("");
            Daily(heading);
            Daily("Molar mass: " + Number(mass) + " g/mol");
            Daily("Total number of nucleotides: " + Number(total));
            Daily("Base count:");
            Daily("     Adenine: " + Number(adenine));
            Daily("     Thymine: " + Number(thymine));
            Daily("     Guanine: " + Number(guanine));
            Daily("     Cytosine: " + Number(cytosine));
            Daily("-----");
            ChangeTo(Dir::kDatabase);
        }

        // The restriction site search.
        ChangeTo(Dir::kDatabase);
        TextReader siteList(OpenForReading("rslist"));
        std::int64_t hits = 0;
        // Each line names a site whose pattern is in a file of that name plus ".rs". An empty line
        // counts as a name too and asks for ".rs"; a missing pattern file ends the whole run.
        while (!siteList.AtEnd()) {
            const std::string siteName = siteList.ReadLine(255);
            const std::string headingLine =
                "Results for \"" + Shown(siteName) + "\" restriction site:";
            ChangeTo(Dir::kResults);
            Daily(headingLine);
            // The print channel gets the counts anew for each site, while the screen and the daily
            // file have them once, above the search.
            if (disablePrecounts_ == 0) {
                ProteinPrint("");
                ProteinPrint(heading);
                ProteinPrint("Molar mass: " + Number(mass));
                ProteinPrint("Total number of nucleotides: " + Number(total));
                ProteinPrint("Base count:");
                ProteinPrint("     Adenine: " + Number(adenine));
                ProteinPrint("     Thymine: " + Number(thymine));
                ProteinPrint("     Guanine: " + Number(guanine));
                ProteinPrint("     Cytosine: " + Number(cytosine));
                ProteinPrint("-----");
                ProteinPrint(headingLine);
            }
            ChangeTo(Dir::kDatabase);
            ScreenLine("Searching for restriction site \"" + Shown(siteName) + "\"");
            std::string site;
            {
                TextReader siteFile(OpenForReading(siteName + ".rs"));
                site = siteFile.ReadLine(255);
            }
            const std::size_t length = site.size();
            const std::int64_t seqSize = sequence.Size();
            std::int64_t p = 0;
            sequence.Seek(0);
            // Takes a window at each start in turn, moving on by one byte, so overlapping hits are
            // all found: "aa" occurs in "aaa" at 1 and 2. As p is raised before the comparison,
            // positions count from 1: "aat" in "gaattc" is reported at 2. Windows cut short by the
            // end of the sequence cannot equal the site, and an empty site matches at each byte.
            for (;;) {
                if (sequence.AtEnd() || p > seqSize)
                    break;
                ++p;
                std::string window;
                while (window.size() < length && !sequence.AtEnd())
                    window.push_back(sequence.Read());
                sequence.Seek(0);
                sequence.Seek(p);
                if (window == site) {
                    const std::string hit =
                        RightAligned(Shown(siteName), 12) + ": " + Number(p) + " position";
                    ScreenLine(hit);
                    ChangeTo(Dir::kResults);
                    Daily(hit);
                    ChangeTo(Dir::kDatabase);
                    ++hits;
                    ProteinPrint(hit);
                }
            }
            if (hits == 0) {
                ChangeTo(Dir::kResults);
                Daily(RightAligned("<NO RESULTS>", 15));
                ChangeTo(Dir::kDatabase);
                ScreenLine(RightAligned("<NO RESULTS>", 15));
                ProteinPrint("<NO RESULTS>");
            }
            // Hits are counted per site; without this reset, one site's hits would suppress the
            // "<NO RESULTS>" of the sites after it.
            hits = 0;
        }
        ChangeTo(Dir::kResults);
        Daily(kLongRule);
        ChangeTo(Dir::kDatabase);
        ScreenLine("Processed. Press <enter> to return to main menu");
        WaitForEnter();
    }

    // --- the amino acids analysis ---

    // The name of entry `i` (0-based) in a naming style, with its line end.
    static void Residue(std::string& out, int i, int style, std::string_view end) {
        // One-letter names get no line end and so run together in a row, while the longer names
        // take a line each. A style other than 0, 1 or 2 writes nothing.
        if (style == 0) {
            Put(out, kEntries[i].one);
        } else if (style == 1) {
            PutLine(out, kEntries[i].three, end);
        } else if (style == 2) {
            PutLine(out, kEntries[i].whole, end);
        }
    }

    // Lines 1 to 10 of the count report (from line `first`), with a line end.
    std::string CountBlock(int first, std::string_view end, std::int64_t triplets,
                           std::int64_t mass, const std::array<std::int64_t, 21>& counts,
                           std::int64_t bridges) const {
        std::string out;
        if (first <= 1)
            PutLine(out, kLongRule, end);
        if (first <= 2)
            PutLine(out, "Amino acids counter results for protein \"" + Shown(name_) + "\":", end);
        if (first <= 3)
            PutLine(out, "-----", end);
        PutLine(out, "Number of amino acids residues: " + Number(triplets), end);
        PutLine(out, "Molar mass of protein: " + Number(mass) + " g/mol", end);
        PutLine(out, "----- Amino acids count: -----", end);
        // Only residues that occur get a line, so the length of the block varies with the protein.
        for (int i = 0; i < 21; ++i) {
            if (counts[i] > 0)
                PutLine(out, std::string(kLabels[i]) + Number(counts[i]), end);
        }
        PutLine(out, "- Advanced: -", end);
        PutLine(out, "Number of disulfide bridges: " + Number(bridges), end);
        PutLine(out, kLongRule, end);
        return out;
    }

    // Translates the sequence three letters at a time, sending each residue to the chosen channels
    // while it is found, and then reports the counts. The same CountBlock text serves all
    // channels, varied by its first line and its line end.
    void AminoAcidsAnalysis() {
        std::int64_t proteinMass = 0;
        ScreenLine("<Amino acids analysis option:>");
        ScreenLine("Enter name of file for amino acids analysis");
        NamePrompt();
        std::int64_t letterCount = 0;
        std::int64_t tripletIndex = 1;
        const bool printing = printEnabled_ == 1 && (printSelection_ == 1 || printSelection_ == 3);
        const bool toLpt1 = printing && printToLpt1_ == 1;
        const bool toFile = printing && printToLpt1_ == 0;
        if (toLpt1) {
            PrinterLine(kLongRule);
            PrinterLine("Amino acids analysis for " + Shown(name_) + " protein");
        } else if (toFile) {
            printFile_ = &Create(portName_);
            PutLine(*printFile_, kLongRule, "\r\n");
            PutLine(*printFile_, "Amino acids analysis for \"" + Shown(name_) + "\" protein",
                    "\r\n");
        }
        std::string* proteinFile = nullptr;
        if (saveAmino_ == 1) {
            // Create works in the current folder, so the results folder must be current for this
            // one call; the sequence below is opened from the database.
            ChangeTo(Dir::kResults);
            proteinFile = &Create(name_ + ".res");
            ChangeTo(Dir::kDatabase);
        }
        RecordReader sequence(OpenForReading(name_ + ".prt"));
        while (!sequence.AtEnd()) {
            sequence.Read();
            ++letterCount;
        }
        sequence.Seek(0);
        std::array<std::int64_t, 21> counts{};
        std::int64_t tripletCount = 0;
        // The index starts at 1, so the test asks whether one more full triplet fits, which also
        // keeps the three reads in range. With 8 letters, 3 and 6 pass and 9 does not: two
        // triplets are read and the last two letters are ignored.
        while (tripletIndex * 3 <= letterCount) {
            ++tripletIndex;
            std::string codon;
            codon.push_back(sequence.Read());
            codon.push_back(sequence.Read());
            codon.push_back(sequence.Read());
            for (int i = 0; i < 21; ++i) {
                bool match = false;
                for (const char* triplet : kEntries[i].triplets) {
                    if (triplet != nullptr && codon == triplet)
                        match = true;
                }
                if (!match)
                    continue;
                ++counts[i];
                proteinMass += kEntries[i].mass;
                // Hiding the sequence affects the screen alone. The screen also has a style of its
                // own, while the printer, the print file and the saved file share saveStyle_.
                if (hideSequence_ == 0)
                    Residue(out_.screen, i, screenStyle_, "\n");
                if (toLpt1) {
                    std::string text;
                    Residue(text, i, saveStyle_, "\r\n");
                    Printer(text);
                }
                if (toFile)
                    Residue(*printFile_, i, saveStyle_, "\r\n");
                if (proteinFile != nullptr)
                    Residue(*proteinFile, i, saveStyle_, "\r\n");
                break;
            }
            // A triplet that matches no entry, say one with a capital letter, is counted here as
            // well, though it adds neither a name nor mass.
            ++tripletCount;
        }
        ScreenLine();
        const std::int64_t bridges = (counts[12] + counts[4]) / 2;
        if (toLpt1) {
            PrinterLine(kLongRule);
            Printer(CountBlock(2, "\r\n", tripletCount, proteinMass, counts, bridges));
        } else if (toFile) {
            PutLine(*printFile_, kLongRule, "\r\n");
            Put(*printFile_, CountBlock(1, "\r\n", tripletCount, proteinMass, counts, bridges));
        }
        ChangeTo(Dir::kResults);
        ScreenLine("-----");
        ScreenLine("Amino acids counter results:");
        ScreenLine(kLongRule);
        Screen(CountBlock(4, "\n", tripletCount, proteinMass, counts, bridges));
        // DailyText and not Daily, because the block already ends with a line end.
        DailyText(CountBlock(1, "\r\n", tripletCount, proteinMass, counts, bridges));
        if (saveCounts_ == 1) {
            // Create empties the file first, so this file ends up holding the count block alone,
            // also when residues were saved under the same name above.
            std::string& counted = Create(name_ + ".res");
            Put(counted, CountBlock(1, "\r\n", tripletCount, proteinMass, counts, bridges));
        }
        ScreenLine("Press <enter> to return to main menu");
        WaitForEnter();
    }

    // --- the source check ---

    void SourceCheck() {
        ScreenLine("<Check source option:>");
        std::int64_t position = 0;
        std::int64_t mistakes = 0;
        ScreenLine("Enter name of protein file for source check");
        NamePrompt();
        ScreenLine("Processing.....");
        RecordReader sequence(OpenForReading(name_ + ".prt"));
        std::string* mistakesFile = nullptr;
        while (!sequence.AtEnd()) {
            const char byte = sequence.Read();
            ++position;
            if (byte == 'a' || byte == 'g' || byte == 'c' || byte == 't')
                continue;
            // The file is created at the first mistake, so a sequence without any makes none and
            // leaves one from an earlier run as it was. It also guarantees that mistakesFile is
            // set wherever it is used.
            if (mistakes == 0) {
                ChangeTo(Dir::kResults);
                mistakesFile = &Create(name_ + ".mis");
                ChangeTo(Dir::kDatabase);
            }
            const std::string first = "MISTAKE: in " + Number(position) + " position";
            const std::string second =
                RightAligned("MISTAKE: ", 12) + RightAligned(std::string(1, byte), 6);
            ScreenLine(first);
            ScreenLine(second);
            ChangeTo(Dir::kResults);
            PutLine(*mistakesFile, first, "\r\n");
            PutLine(*mistakesFile, second, "\r\n");
            ChangeTo(Dir::kDatabase);
            ++mistakes;
        }
        ScreenLine("Check succeded:");
        if (mistakes == 0) {
            ScreenLine(RightAligned("NO MISTAKES", 12));
        } else {
            ChangeTo(Dir::kResults);
            // The text is 20 bytes long, so the width of 22 puts two blanks in front; the number
            // follows without padding.
            const std::string count = RightAligned("NUMBER OF MISTAKES: ", 22) + Number(mistakes);
            ScreenLine(count);
            PutLine(*mistakesFile, count, "\r\n");
        }
        ScreenLine("Press <enter> to return to main menu");
        WaitForEnter();
    }

    const RunInput& in_;
    RunOutcome out_;
    Dir current_ = Dir::kDatabase;
    // Points at a string inside the results folder and is kept while other files are added. That
    // needs a Folder whose elements stay in place on insertion, as in std::map; the same goes for
    // printFile_.
    std::string* daily_ = nullptr;
    std::string* printFile_ = nullptr;
    bool dailyWritten_ = false;
    std::string name_;

    // Kept as read from the option files, with no check of the range. The code tests for single
    // values such as 0 or 1, so other numbers usually switch a feature off.
    std::int16_t saveAmino_ = 0, saveStyle_ = 0, screenStyle_ = 0, printEnabled_ = 0;
    std::int16_t printToLpt1_ = 0, printSelection_ = 0;
    std::string portName_;
    std::int16_t hideSequence_ = 0, saveCounts_ = 0, disablePrecounts_ = 0, doubleStrand_ = 0;
};

}  // namespace

// A new Engine for each call, so nothing is carried from one run to the next except what the
// caller passes in.
RunOutcome RunEngine(const RunInput& input) {
    return Engine(input).Go();
}

// No part is padded with zeros: day 5, month 3 of 2009 gives "5-3-9.res", and the year 2000 gives
// "0".
std::string DailyName(int day, int month, int year) {
    return std::to_string(day) + "-" + std::to_string(month) + "-" + std::to_string(year % 100) +
           ".res";
}

}  // namespace kq::reference
