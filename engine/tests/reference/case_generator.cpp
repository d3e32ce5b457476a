#include "case_generator.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

namespace kq::reference {
namespace {

// A small random source with its own arithmetic, so that a seed gives the
// same case with every standard library.
class Dice {
  public:
    // The standard fixes the numbers mt19937_64 gives for a seed but not how its distributions use
    // them, which is why the methods below take plain remainders. `Below` needs n above 0.
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    // 0 .. n-1
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    // lo .. hi
    std::size_t Between(std::size_t lo, std::size_t hi) { return lo + Below(hi - lo + 1); }
    // One number is drawn even for 0, which is never true, and for 100, which is always true.
    bool Percent(std::size_t p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& choices) {
        // The list must not be empty. The result refers into it, so a caller that passes a
        // temporary list has to copy the element within the same statement.
        return choices[Below(choices.size())];
    }

  private:
    std::mt19937_64 engine_;
};

// How dirty a sequence is: the share (in percent) of bytes that are not
// lowercase nucleotide letters.
std::string Sequence(Dice& dice, std::size_t length, std::size_t dirt) {
    // The length is given because the text is taken by count, not up to a terminator; with the
    // zero byte added at the end there are 14 bytes to choose from.
    static const std::string kOthers = std::string("nNuU -0x9\t\x1a\xff.", 13) + '\0';
    std::string bytes;
    while (bytes.size() < length) {
        // The share applies to draws rather than bytes: a dirty draw may add the two bytes of a CR
        // LF.
        if (!dice.Percent(dirt)) {
            bytes.push_back("acgt"[dice.Below(4)]);
            continue;
        }
        // A quarter of the dirty draws are capital nucleotides, a quarter line ends and half come
        // from the other bytes.
        switch (dice.Below(4)) {
            case 0:
                bytes.push_back("ACGT"[dice.Below(4)]);
                break;
            case 1:
                bytes.append(dice.Percent(70) ? "\r\n" : (dice.Percent(50) ? "\n" : "\r"));
                break;
            default:
                bytes.push_back(kOthers[dice.Below(kOthers.size())]);
                break;
        }
    }
    // A CR LF drawn at the last place makes the text one byte too long. Cutting it restores the
    // exact length and leaves a lone CR at the end.
    bytes.resize(length);
    return bytes;
}

// Mostly short files; a few long ones cross the block sizes of buffered
// readers (64 KiB and its multiples). A protein case keeps every site under
// 65536 hits.
std::size_t SequenceLength(Dice& dice, CaseKind kind) {
    // Of 100 cases about 12 have 0 to 3 bytes, 57 have 4 to 120, 25 have 121 to 600, 3 have 601 to
    // 3000 and 3 are long.
    const std::size_t kind100 = dice.Below(100);
    if (kind100 < 12)
        return dice.Between(0, 3);
    if (kind100 < 69)
        return dice.Between(4, 120);
    if (kind100 < 94)
        return dice.Between(121, 600);
    if (kind100 < 97)
        return dice.Between(601, 3000);
    const std::size_t limit = kind == CaseKind::kProtein ? 65535 : 200000;
    const std::size_t around = dice.Pick(std::vector<std::size_t>{4096, 65536, 131072});
    // Half of the long ones lie within 3 bytes of a block size, for example 65533 to 65539 around
    // 65536.
    const std::size_t length =
        dice.Percent(50) ? around - 3 + dice.Below(7) : dice.Between(60000, 200000);
    // An empty site can hit at every byte, so 65535 bytes is the longest sequence that keeps each
    // site of a protein case under 65536 hits.
    return length < limit ? length : limit;
}

// Both bounds are included. `letters` must not be empty, and a letter listed twice would come up
// twice as often.
std::string Word(Dice& dice, std::size_t lo, std::size_t hi, std::string_view letters) {
    std::string word;
    const std::size_t length = dice.Between(lo, hi);
    for (std::size_t i = 0; i < length; ++i) word.push_back(letters[dice.Below(letters.size())]);
    return word;
}

const std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string_view kNameLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Bytes that a name may hold and that the engine shows escaped: control
// bytes (never a line feed, which ends a typed line, nor a CR, a line feed
// or the end-of-file mark when the name is a line of the site list), and a
// backslash and a letter that stay as they are.
std::string ControlPiece(Dice& dice, bool lineOfAList) {
    static const std::vector<std::string> kAnywhere = {
        "\x1b[31m", "\x1b]2;x\a", "\t", "\x7f", "\x9b", "\xc2\x85", "\x01", "\\033", "\xc3\xa9"};
    if (!lineOfAList && dice.Percent(25))
        return "\r";
    return dice.Pick(kAnywhere);
}

// 80% CR LF, 15% LF and 5% a lone CR.
std::string LineEnd(Dice& dice) {
    const std::size_t kind = dice.Below(100);
    if (kind < 80)
        return "\r\n";
    if (kind < 95)
        return "\n";
    return "\r";
}

// One number line of an options file, mostly as the front end writes it.
std::string NumberLine(Dice& dice, int value) {
    std::string text = std::to_string(value);
    // About 83% of the lines stay plain. The forms with zeros or a plus sign in front are kept for
    // values from 0 up, as they would not be numbers before a minus sign; a negative value moves
    // on to the next form that suits it.
    const std::size_t kind = dice.Below(100);
    if (kind < 5)
        text = " " + text;
    else if (kind < 9)
        text += " note";
    else if (kind < 11 && value >= 0)
        text = "0" + text;
    else if (kind < 13)
        text += "\t";
    else if (kind < 14 && value >= 0)
        text = std::string(32, '0') + text;  // only the first 32 characters count
    else if (kind < 15 && value >= 0)
        text = "+" + text;
    else if (kind < 17)
        text = std::to_string(value + (value >= 0 ? 65536 : -65536));  // beyond 16 bits
    return text + LineEnd(dice);
}

// Repeating a value in the list raises its odds: {0, 0, 1, 1, 2} gives 0 and 1 two times in five
// each, and 2 once.
int Value(Dice& dice, const std::vector<int>& values) {
    return dice.Pick(values);
}

// The lines of an options file, now and then with an empty line among them
// (the number rule reads past it, so the later values move up) or an
// end-of-file mark somewhere (the rest reads as missing).
std::string Joined(Dice& dice, std::vector<std::string> lines) {
    // The place is drawn from one more than the number of lines, so the empty line can also come
    // last, and a file cut down to no lines still works.
    if (dice.Percent(2))
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(dice.Below(lines.size() + 1)),
                     LineEnd(dice));
    std::string text;
    for (const std::string& line : lines) text += line;
    if (dice.Percent(1))
        text.insert(dice.Below(text.size() + 1), 1, '\x1a');
    return text;
}

// The position of a line is its only name in the file, so the order here is the format. The lists
// mix common settings with rarer and negative ones.
std::string OptionsFile(Dice& dice, bool allowBroken) {
    std::vector<std::string> lines;
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1, 1, 2})));      // SaveAminoResults
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1, 2, 3, -1})));  // SaveNameStyle
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1, 2, 3})));      // ScreenNameStyle
    lines.push_back(NumberLine(dice, Value(dice, {0, 1, 1, 1, 2})));      // PrintEnabled
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1, 1, 2})));      // PrintToLpt1
    lines.push_back((dice.Percent(2)
                         ? std::string(200, 'p')
                         : dice.Pick(std::vector<std::string>{"0", "prn.out", "print"})) +
                    LineEnd(dice));
    lines.push_back(NumberLine(dice, Value(dice, {0, 1, 2, 3, 3, 4})));  // PrintSelection
    // Keeps 0 to 6 of the seven lines, so at least the last setting is missing.
    if (allowBroken && dice.Percent(6))
        lines.resize(dice.Between(0, 6));  // a file that ends early
    return Joined(dice, lines);
}

std::string AdvoptFile(Dice& dice, bool allowBroken) {
    std::vector<std::string> lines;
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 0, 1, 2})));  // HideSequence
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1})));        // SaveCounts
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 0, 1, 2})));  // DisablePrecounts
    lines.push_back(NumberLine(dice, Value(dice, {0, 1})));           // OpenInEditor
    lines.push_back(NumberLine(dice, Value(dice, {0, 0, 1, 2})));     // DoubleStrand
    // Keeps 0 to 4 of the five lines, so the strand setting at least is missing.
    if (allowBroken && dice.Percent(6))
        lines.resize(dice.Between(0, 4));
    return Joined(dice, lines);
}

// The first line of a site file.
std::string Site(Dice& dice, const std::string& sequence) {
    // The kinds range from certain hits to sites that cannot match. Two of them need a sequence to
    // copy from; when it is empty, their share falls through to the next kind that applies.
    const std::size_t kind = dice.Below(100);
    if (kind < 40 && !sequence.empty()) {
        const std::size_t length = dice.Between(1, 8);
        // `Below` cannot take 0, hence the test for an empty sequence above. A start near the end
        // simply gives a shorter site.
        const std::size_t start = dice.Below(sequence.size());
        std::string site = sequence.substr(start, length);
        // A site is one line, so the piece is cut at the first line end or end-of-file mark. If it
        // begins with such a byte, the site is empty.
        const std::size_t end = site.find_first_of("\r\n\x1a");
        return end == std::string::npos ? site : site.substr(0, end);
    }
    if (kind < 65)
        return Word(dice, 1, 6, "acgt");
    if (kind < 73)
        return "";
    if (kind < 80)
        return Word(dice, 1, 6, "ACGT");
    // One to four letters longer than the sequence, so it can never match.
    if (kind < 88)
        return Word(dice, sequence.size() + 1, sequence.size() + 4, "acgt");
    if (kind < 92 && !sequence.empty()) {
        // The whole sequence as its own site: if it has no line end or end-of-file mark, it
        // matches at the first position and fills the sequence exactly.
        std::string site = sequence;
        const std::size_t end = site.find_first_of("\r\n\x1a");
        return end == std::string::npos ? site : site.substr(0, end);
    }
    if (kind < 94)
        return std::string(dice.Between(250, 300), 'a');
    return Word(dice, 2, 5, "acgt n");
}

// 4% of the files are empty and 1% start with an end-of-file mark. Of the others 70% have one
// ended line, 15% a second line as well and 15% no line end at all.
std::string SiteFile(Dice& dice, const std::string& sequence) {
    if (dice.Percent(4))
        return "";
    if (dice.Percent(1))
        return "\x1a" + Site(dice, sequence);
    std::string text = Site(dice, sequence);
    const std::size_t kind = dice.Below(100);
    if (kind < 70)
        text += LineEnd(dice);
    else if (kind < 85)
        text += LineEnd(dice) + "second line" + LineEnd(dice);
    return text;
}

// A search that reports most positions of a long, repetitive sequence for
// many sites, so that hit lists grow long (every site stays under 65536
// hits).
void HeavySearch(Dice& dice, RunInput& in) {
    Folder& db = *in.tree.database;
    std::string sequence;
    // At most 40000 bytes, so even the empty site stays under 65536 hits.
    const std::size_t length = dice.Between(17000, 40000);
    while (sequence.size() < length)
        sequence.push_back(dice.Percent(75) ? 'a' : "cgt"[dice.Below(3)]);
    in.typedName = "heavy";
    db["heavy.prt"] = sequence;
    // A site's place in this list is the number in its name: h7 is always "aaaaaaaa". A name drawn
    // twice therefore writes the same site file again and only repeats a line of the list.
    static const std::vector<std::string> kSites = {"",   "a",        "aa", "aaa", "aaaa", "ac",
                                                    "ca", "aaaaaaaa", "g",  "ta",  "at",   "aag"};
    const std::size_t count = dice.Between(4, 10);
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "h" + std::to_string(dice.Below(kSites.size()));
        list += name + "\r\n";
        db[name + ".rs"] = kSites[std::stoul(name.substr(1))] + "\r\n";
    }
    db["rslist"] = list;
}

// Fills the database folder: sequence files, the site list and site files.
void Database(Dice& dice, RunInput& in, CaseKind kind) {
    Folder& db = *in.tree.database;
    std::size_t dirt = dice.Pick(std::vector<std::size_t>{0, 2, 10});
    if (kind == CaseKind::kSourceCheck)
        dirt = dice.Pick(std::vector<std::size_t>{0, 0, 1, 3, 10});
    const std::size_t files = dice.Between(1, 3);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < files; ++i) {
        std::string name = Word(dice, 1, 8, dice.Percent(85) ? kLower : kNameLetters);
        if (dice.Percent(3) && name.size() > 2)
            name[1] = ' ';
        if (dice.Percent(4) && name.size() > 1)
            name.insert(1, ControlPiece(dice, false));
        names.push_back(name);
        db[name + ".prt"] = Sequence(dice, SequenceLength(dice, kind), dirt);
    }
    if (dice.Percent(10))
        db["other.PRT"] = "acgt";
    if (dice.Percent(10))
        db["notes.txt"] = "notes\r\n";
    if (dice.Percent(2)) {
        db[".prt"] = Sequence(dice, SequenceLength(dice, kind), dirt);
        names.push_back("");
    }
    if (dice.Percent(5)) {
        // A folder never takes the name of a file the case already holds
        // (a random sequence may be called "zz" or "dir").
        const auto addFolder = [&](const std::string& name) {
            if (!db.count(name))
                in.tree.subfolders.insert(name);
        };
        addFolder(dice.Percent(50) ? "dir.prt" : "sub");
        if (dice.Percent(50))
            names.push_back("dir");  // typing the folder's name
        if (dice.Percent(30))
            addFolder("zz.prt");
    }
    in.typedName = dice.Percent(95) ? dice.Pick(names) : "nosuch";
    const std::string& sequence =
        db.count(in.typedName + ".prt") ? db[in.typedName + ".prt"] : db.begin()->second;

    if (kind == CaseKind::kProtein && dice.Percent(2)) {
        HeavySearch(dice, in);
        return;
    }

    // The site list.
    const bool missingList = dice.Percent(2);
    if (missingList)
        return;
    const std::size_t lines = dice.Between(0, 5);
    std::vector<std::string> sites;
    for (std::size_t i = 0; i < lines; ++i) {
        if (!sites.empty() && dice.Percent(10)) {
            sites.push_back(sites.back());
            continue;
        }
        std::string name = dice.Percent(3) ? std::string() : Word(dice, 1, 14, kNameLetters);
        if (dice.Percent(5) && name.size() > 2)
            name[1] = ' ';
        if (dice.Percent(4) && name.size() > 1)
            name.insert(1, ControlPiece(dice, true));
        sites.push_back(name);
    }
    const bool bareEnds = dice.Percent(15);
    std::string list;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        list += sites[i];
        if (i + 1 < sites.size() || !dice.Percent(20))
            list += bareEnds ? "\n" : LineEnd(dice);
    }
    if (dice.Percent(2))
        list.insert(dice.Below(list.size() + 1), 1, '\x1a');
    db["rslist"] = list;
    const bool missingSite = dice.Percent(3);
    for (const std::string& site : sites) {
        if (!db.count(site + ".rs"))
            db[site + ".rs"] = SiteFile(dice, sequence);
    }
    if (missingSite && !sites.empty())
        db.erase(dice.Pick(sites) + ".rs");
}

// Older files in the results folder that a run appends to, replaces or
// leaves alone.
void Results(Dice& dice, RunInput& in, CaseKind kind) {
    // Needs the typed name, so the database has to be filled first.
    Folder& results = *in.tree.results;
    if (dice.Percent(30)) {
        // The analyses that write to the daily result file also meet older
        // files that end without a line end or with end-of-file marks.
        std::vector<std::string> olders = {"-------------------------\r\nolder run\r\n"};
        // Only these two kinds meet the odd endings: no line end, one or two end-of-file marks at
        // the end, and a mark in the middle or at the very start.
        if (kind == CaseKind::kProtein || kind == CaseKind::kAminoAcids)
            olders = {"-------------------------\r\nolder run\r\n",
                      "older run without a line end",
                      "older run\r\n\x1a",
                      "older run\x1a\x1a",
                      std::string(200, 'x') + "\x1a" + std::string(10, 'y') + "\r\n",
                      "\x1a" + std::string(200, 'z') + "\r\n"};
        results[kCaseDailyName] = dice.Pick(olders);
    }
    if (dice.Percent(20))
        results[in.typedName + ".mis"] = "older mistakes\r\n";
    if (dice.Percent(20))
        results[in.typedName + ".res"] = "older protein\r\n";
    // A result file of another date, which shows whether a run touches any file but its own.
    if (dice.Percent(10))
        results["1-1-99.res"] = "another day\r\n";
    if (dice.Percent(10))
        (*in.tree.database)["prn.out"] = "older printout\r\n";
}

}  // namespace

RunInput MakeCase(CaseKind kind, std::uint64_t seed) {
    Dice dice(seed);
    RunInput in;
    in.dailyName = kCaseDailyName;
    in.tree.database.emplace();
    in.tree.options.emplace();
    in.tree.results.emplace();
    const bool failure = kind == CaseKind::kStartUpFailure;
    (*in.tree.options)["options"] = OptionsFile(dice, true);
    (*in.tree.options)["advopt"] = AdvoptFile(dice, true);
    Database(dice, in, kind);
    Results(dice, in, kind);
    switch (kind) {
        case CaseKind::kProtein:
            in.argument = "1";
            break;
        case CaseKind::kAminoAcids:
            in.argument = "2";
            break;
        case CaseKind::kSourceCheck:
            in.argument = "3";
            break;
        case CaseKind::kOtherArgument:
            if (dice.Percent(20))
                in.argument.reset();
            else
                in.argument = dice.Pick(
                    std::vector<std::string>{"", "4", "01", "0", "1 ", " 2", "3x", "-1", "12"});
            break;
        case CaseKind::kStartUpFailure:
            in.argument = dice.Pick(std::vector<std::string>{"1", "2", "3"});
            break;
    }
    if (dice.Percent(10))
        in.keyEnd = "\r\n";
    if (kind <= CaseKind::kSourceCheck && dice.Percent(1))
        in.typedName = std::string(dice.Between(252, 300), 'q');  // too long for a file name
    if (dice.Percent(10))
        in.printerBefore = "an older print job\r\n";
    if (dice.Percent(failure ? 20 : 3)) {
        // A long root, its folder paths often past 79 characters (its last
        // component stays within the 255 characters a name may have).
        in.trailingSeparator = dice.Percent(20);
        in.rootLength = dice.Between(64, 250);
    } else if (dice.Percent(10)) {
        in.trailingSeparator = true;
    }
    if (failure) {
        switch (dice.Below(7)) {
            case 0:
                in.tree.options.reset();
                break;
            case 1:
                in.tree.options->erase("options");
                break;
            case 2:
                in.tree.options->erase("advopt");
                break;
            case 3: {
                std::string& file = (*in.tree.options)[dice.Percent(50) ? "options" : "advopt"];
                file =
                    dice.Pick(std::vector<std::string>{"1x\r\n", "x\r\n", "-\r\n", "0\r\n1.5\r\n",
                                                       "0\r\n0\r\n0\r\n0\r\n1y\r\n"}) +
                    file;
                break;
            }
            case 4:
                in.tree.results.reset();
                break;
            case 5:
                in.tree.database.reset();
                break;
            default:
                in.tree.database->erase("rslist");
                in.argument = "1";
                break;
        }
    }
    return in;
}

// Turns any bytes into printable text on one line. The backslash is doubled so that a real
// backslash followed by "n" is not mistaken for a line feed.
std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, byte 0xff would be -1 and print as ffffffff; as an unsigned value
        // it gives \xff. The four characters and the terminator fit in the buffer.
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (code < 32 || code >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", code);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

void DescribeFolder(std::string& out, const char* name, const std::optional<Folder>& folder) {
    // A missing folder gets a line of its own, while one that exists but is empty prints nothing.
    if (!folder) {
        out += "  " + std::string(name) + "/ (missing)\n";
        return;
    }
    for (const auto& [file, bytes] : *folder) {
        // Cut before escaping, so no escape is split. The 160 are bytes of the file, and the text
        // shown can be up to four times as long.
        std::string shown = Escaped(bytes.substr(0, 160));
        if (bytes.size() > 160)
            shown += "... (" + std::to_string(bytes.size()) + " bytes)";
        out += "  " + std::string(name) + "/" + file + ": \"" + shown + "\"\n";
    }
}

}  // namespace

// Argument, typed name and folders are described every time, the other settings only when they
// depart from the usual.
std::string Describe(const RunInput& input) {
    std::string out;
    if (input.rootLength != 0)
        out += "  root of " + std::to_string(input.rootLength) + " characters\n";
    if (input.trailingSeparator)
        out += "  KQD ends with a separator\n";
    if (input.keyEnd != "\n")
        out += "  typed lines end with CR LF\n";
    // No argument prints as (none), which keeps it apart from an empty one, shown as a pair of
    // quotes.
    out += "  argument: " + (input.argument ? "\"" + Escaped(*input.argument) + "\"" : "(none)") +
           "\n  typed name: \"" + Escaped(input.typedName) + "\"\n";
    if (input.printerBefore)
        out += "  printer's file before: \"" + Escaped(*input.printerBefore) + "\"\n";
    DescribeFolder(out, "options", input.tree.options);
    DescribeFolder(out, "database", input.tree.database);
    for (const std::string& name : input.tree.subfolders)
        out += "  database/" + name + "/ (a folder)\n";
    DescribeFolder(out, "results", input.tree.results);
    return out;
}

}  // namespace kq::reference
