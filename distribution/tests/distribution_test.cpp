// The distribution tree as the build lays it out: every file the installer
// copies, in the form the programs read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kqdist/info_text.h"
#include "shared/options.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#ifdef KQ_WITH_HELP_PARSER
#include "tv/help/help_file.h"
#endif

namespace {

// Every test reads below this folder. KQ_DISTRIBUTION comes from the build and has to expand to
// something a path can be built from.
const std::filesystem::path kDist = KQ_DISTRIBUTION;

// The bytes of a file of the distribution, which must be there.
std::string Bytes(const std::filesystem::path& path) {
    // EXPECT only records the failure, so the read below still happens and the caller goes on with
    // whatever it returns. The path in the message tells which file was absent.
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    return kq::testing::ReadBytes(path);
}

// Splits at each CR LF and leaves the line end out. Text after the last CR LF is dropped: "a\r\nb"
// gives just "a", and empty input gives no lines.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Every line ends with CR LF: no LF or CR on its own, nothing after the
// last line end.
bool AllCrLf(const std::string& bytes) {
    if (bytes.empty())
        return true;
    // The size test has to come first: for a single byte, size() - 2 would wrap to a huge offset
    // and substr would throw.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n")
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Both directions are needed. "a\r\r\n" fails here at i = 1, where CR is followed by
        // another CR, while "a\n\r\n" fails in the next test, where LF follows "a".
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

TEST(Distribution, EveryTextFileEndsItsLinesWithCrLf) {
    std::vector<std::filesystem::path> texts = {
        kDist / "kqgen/readme.txt",      kDist / "kqgen/info.txt",
        kDist / "kqgen/helpdos.hlp",     kDist / "ruziv/updates/log.upd",
        kDist / "ruziv/options/options", kDist / "ruziv/options/advopt",
        kDist / "ruziv/database/rslist"};
    // Site files are found by listing the folder, so a newly added one is checked without an edit
    // here. lambda.prt stays out of the list because it holds bases alone, with no line ends.
    for (const auto& entry : std::filesystem::directory_iterator(kDist / "ruziv/database")) {
        if (entry.path().extension() == ".rs")
            texts.push_back(entry.path());
    }
    for (const auto& path : texts) EXPECT_TRUE(AllCrLf(Bytes(path))) << path;
}

TEST(Distribution, OptionsFilesHoldTheDefaultRecords) {
    // Compared byte for byte: seven records here, of which the fifth is 1, and five zeros in
    // advopt. A changed default, an added record or a different line end fails.
    EXPECT_EQ(Bytes(kDist / "ruziv/options/options"), "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
    EXPECT_EQ(Bytes(kDist / "ruziv/options/advopt"), "0\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST(Distribution, LambdaIsTheGenomeAsASequenceFile) {
    const std::string lambda = Bytes(kDist / "ruziv/database/lambda.prt");
    ASSERT_EQ(lambda.size(), 48502u);
    // With no byte other than a, c, g and t there is no header or line end in the file, so a byte
    // offset plus one is the base position used below.
    EXPECT_EQ(lambda.find_first_not_of("acgt"), std::string::npos);
    EXPECT_EQ(lambda.substr(0, 20), "gggcggcgacctcgcgggtt");
    // The published EcoRI map of lambda (1-based starts of gaattc).
    std::vector<std::size_t> sites;
    // find gives 0-based offsets, so the site at offset 21225 is stored as 21226. The search
    // resumes one byte after each hit and stops at npos.
    for (std::size_t at = lambda.find("gaattc"); at != std::string::npos;
         at = lambda.find("gaattc", at + 1)) {
        sites.push_back(at + 1);
    }
    EXPECT_EQ(sites, (std::vector<std::size_t>{21226, 26104, 31747, 39168, 44972}));
}

TEST(Distribution, SiteListNamesTenSiteFilesThatExist) {
    const auto names = CrLfLines(Bytes(kDist / "ruziv/database/rslist"));
    // The vectors are compared in order, so moving a name within rslist fails just as a missing or
    // additional one does.
    EXPECT_EQ(names, (std::vector<std::string>{"EcoRI", "BamHI", "HindIII", "PstI", "SalI", "XbaI",
                                               "XhoI", "SmaI", "KpnI", "NotI"}));
    for (const std::string& name : names) {
        // The name is joined to ".rs" as it stands, EcoRI giving EcoRI.rs, so on a case-sensitive
        // file system its spelling must match the file exactly.
        EXPECT_TRUE(std::filesystem::is_regular_file(kDist / "ruziv/database" / (name + ".rs")))
            << name;
    }
    EXPECT_EQ(Bytes(kDist / "ruziv/database/EcoRI.rs"), "gaattc\r\n");
    EXPECT_EQ(Bytes(kDist / "ruziv/database/NotI.rs"), "gcggccgc\r\n");
    std::size_t siteFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDist / "ruziv/database")) {
        // The comparison adds 1 or 0. The total of 49 is larger than the ten listed names, so 39
        // site files are shipped without being in rslist.
        siteFiles += entry.path().extension() == ".rs";
    }
    EXPECT_EQ(siteFiles, 49u);
}

TEST(Distribution, UpdateLogHasTheVersionAndOneRecord) {
    // The version stands in both the first and the third line, so a new release has to change the
    // two together.
    EXPECT_EQ(Bytes(kDist / "ruziv/updates/log.upd"),
              "6.01\r\n22-12-2026\r\nVersion 6.01\r\nPOSIX terminal release\r\n");
}

TEST(Distribution, InfoTextMatchesTheEngineTables) {
    std::string expected;
    // The expected text is built from InfoLines() at run time, so an info.txt made from different
    // lines fails here.
    for (const std::string& line : kq::tools::InfoLines()) expected += line + "\r\n";
    EXPECT_EQ(Bytes(kDist / "kqgen/info.txt"), expected);
}

TEST(Distribution, ConverterIsShippedAndRuns) {
    // access returns 0 when this process may execute the file, so a copy that lost its execute
    // permission fails.
    EXPECT_EQ(::access((kDist / "kqgen/fasta2prt").c_str(), X_OK), 0);
}

// The command that lays a sample installation out in `target` (paths of the
// build and of the test's own folder, quoted for the shell).
std::string MakeSampleCommand(const std::filesystem::path& target) {
    // Single quotes keep spaces and dollar signs in the paths literal for the shell. The script
    // takes the distribution first and the target second.
    return std::string("bash '") + KQ_MAKE_SAMPLE + "' '" + kDist.string() + "' '" +
           target.string() + "'";
}

TEST(Distribution, SampleInstallationIsLaidOutAsTheInstallerWould) {
    const kq::testing::TempFolder folder;
    const std::filesystem::path sample = folder.Path() / "sample";
    const std::string command = MakeSampleCommand(sample);
    // ASSERT, because each check below reads what this command laid out.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::filesystem::path root = sample / "ruziv";
    // The sample merges two folders of the distribution: files from kqgen, such as readme.txt,
    // land directly in ruziv beside database, options and updates.
    for (const char* file : {"readme.txt", "info.txt", "helpdos.hlp", "fasta2prt",
                             "database/lambda.prt", "database/rslist", "database/EcoRI.rs",
                             "options/options", "options/advopt", "updates/log.upd"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(root / file)) << file;
    }
    EXPECT_EQ(::access((root / "fasta2prt").c_str(), X_OK), 0);
    // is_empty throws for a path that does not exist, so these two lines also require that the
    // folders were created.
    EXPECT_TRUE(std::filesystem::is_empty(root / "results"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "utils"));
    EXPECT_FALSE(std::filesystem::exists(root / "CMakeFiles"));
    EXPECT_EQ(Bytes(sample / "c/autoexec.bat"), "SET KQD=" + root.string() + "\r\n");
    // Laid out again over itself: replaced, not refused.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(Distribution, SampleIsNeverLaidOverAFolderThatHoldsSomethingElse) {
    const kq::testing::TempFolder folder;
    std::filesystem::create_directory(folder / "work");
    kq::testing::WriteBytes(folder / "work/notes.txt", "mine\n");
    // The folder already holds notes.txt, so the script must exit with a non-zero status. Its
    // error output is discarded to keep the test log readable.
    EXPECT_NE(std::system((MakeSampleCommand(folder.Path() / "work") + " 2>/dev/null").c_str()), 0);
    EXPECT_EQ(kq::testing::ReadBytes(folder / "work/notes.txt"), "mine\n");
    // A refusal must leave nothing half laid out, not even the root folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "work/ruziv"));
}

#ifdef KQ_WITH_HELP_PARSER
TEST(Distribution, HelpFileParsesAndContextZeroIsTheContents) {
    const auto file = tv::THelpFile::FromText(Bytes(kDist / "kqgen/helpdos.hlp"));
    EXPECT_EQ(file->Error(), "");
    ASSERT_GT(file->Topics().size(), 10u);
    const int shown = file->TopicForContext(0);
    // Guards the index below: a negative result cast to size_t would reach far past the topics.
    ASSERT_GE(shown, 0);
    EXPECT_EQ(file->Topics()[static_cast<std::size_t>(shown)].name, "Contents");
    // The analyses and option commands have their own topics.
    for (int command : {203, 205, 206, 207, 216, 218}) {
        // At least 1 rules out a negative result and also the topic at index 0.
        EXPECT_GE(file->TopicForContext(static_cast<std::uint16_t>(command)), 1) << command;
    }
}
#endif

}  // namespace
