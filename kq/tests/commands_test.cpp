// kq end to end: each command's output byte for byte, the common options,
// the errors and exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kq/tests/kq_process.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::RunKq;

// Three records that differ in form: r1 has a description, mixed case, an N and a CRLF line end;
// r2 has no sequence; r3 ends without a newline.
const std::string kThree = ">r1 desc\nACGTNacgt\r\n>r2\n\n>r3\nGGCC";

// The formats carry the same figures, so a wrong count shows in all three cases and a wrong layout
// in just one.
TEST(CompositionTest, EachFormat) {
    kq::testing::TestFolder folder;
    struct Case {
        std::string format;
        std::string out;
    };
    // gc is a share of the whole length, the N included: r1 has 4 of 9, which is 44.44, and not 4
    // of 8. r2 has length 0 and must show 0.00, not the outcome of a division by zero.
    const Case cases[] = {
        {"text",
         "record            length           a           c           g           t     other      gc   mass_single   mass_double\n"
         "r1                     9           2           2           2           2         1   44.44          2570          5140\n"
         "r2                     0           0           0           0           0         0    0.00            18            36\n"
         "r3                     4           0           2           2           0         0  100.00          1290          2580\n"},
        {"tsv",
         "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double\n"
         "r1\t9\t2\t2\t2\t2\t1\t44.44\t2570\t5140\n"
         "r2\t0\t0\t0\t0\t0\t0\t0.00\t18\t36\n"
         "r3\t4\t0\t2\t2\t0\t0\t100.00\t1290\t2580\n"},
        {"json",
         "[\n"
         "{\"record\":\"r1\",\"length\":9,\"a\":2,\"c\":2,\"g\":2,\"t\":2,\"other\":1,\"gc\":44.44,"
         "\"mass_single\":2570,\"mass_double\":5140},\n"
         "{\"record\":\"r2\",\"length\":0,\"a\":0,\"c\":0,\"g\":0,\"t\":0,\"other\":0,\"gc\":0.00,"
         "\"mass_single\":18,\"mass_double\":36},\n"
         "{\"record\":\"r3\",\"length\":4,\"a\":0,\"c\":2,\"g\":2,\"t\":0,\"other\":0,\"gc\":100.00,"
         "\"mass_single\":1290,\"mass_double\":2580}\n"
         "]\n"},
    };
    for (const Case& c : cases) {
        const auto run = RunKq({"composition", "--format", c.format}, kThree);
        EXPECT_EQ(run.exitCode, 0) << c.format;
        EXPECT_EQ(run.err, "") << c.format;
        EXPECT_EQ(run.out, c.out) << c.format;
    }
    // An empty input is a document without rows.
    EXPECT_EQ(RunKq({"composition", "--format", "json"}, "").out, "[]\n");
    // The header does not depend on there being a record.
    EXPECT_EQ(RunKq({"composition", "--format", "tsv"}, "").out,
              "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double\n");
}

// The 13 bases are split over two lines and two cases but must be read as one sequence: in frame
// +2 the codon CCT spans the line break.
TEST(TranslateTest, FramesTablesAndOptions) {
    kq::testing::TestFolder folder;
    // ATG GCC TAA GGG A: frame 1 is M A * G; the reverse complement
    // TCCCTTAGGCCAT gives frame -1 S L R P.
    const std::string seq = ">s some words\nATGGCC\ntaaggga\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Bases that do not fill a codon are dropped: frame +3 reads GGC CTA AGG and leaves GA. Frames
    // come out in the order asked for, as -1,+2 shows, and a plain 1 means +1. --to-stop ends
    // before the stop, so frame -3, which reads CCT TAG GCC, gives P alone. --width breaks the
    // protein and not the header: MA*G at width 2 is MA, then *G.
    const Case cases[] = {
        {{}, ">s frame=+1 table=1\nMA*G\n"},
        {{"--frames", "6"},
         ">s frame=+1 table=1\nMA*G\n>s frame=+2 table=1\nWPKG\n>s frame=+3 table=1\nGLR\n"
         ">s frame=-1 table=1\nSLRP\n>s frame=-2 table=1\nPLGH\n>s frame=-3 table=1\nP*A\n"},
        {{"--frame", "-1,+2"}, ">s frame=-1 table=1\nSLRP\n>s frame=+2 table=1\nWPKG\n"},
        {{"--to-stop", "--frame", "1,-3"}, ">s frame=+1 table=1\nMA\n>s frame=-3 table=1\nP\n"},
        {{"--width", "3"}, ">s frame=+1 table=1\nMA*\nG\n"},
        {{"--width", "2"}, ">s frame=+1 table=1\nMA\n*G\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"translate"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunKq(args, seq);
        EXPECT_EQ(run.exitCode, 0) << c.args.size();
        // The first case has no arguments, so args[0] may be read only after the test for empty.
        EXPECT_EQ(run.out, c.out) << (c.args.empty() ? "" : c.args[0]);
    }
    // The vertebrate mitochondrial code reads AGA as a stop, TGA as Trp.
    EXPECT_EQ(RunKq({"translate", "--table", "2"}, ">m\nAGATGA\n").out, ">m frame=+1 table=2\n*W\n");
    // Under the standard code the two codons change roles: AGA is Arg and TGA the stop.
    EXPECT_EQ(RunKq({"translate"}, ">m\nAGATGA\n").out, ">m frame=+1 table=1\nR*\n");
    // The template strand as the engine reads it: tac (messenger AUG) is
    // methionine, cga (GCU) alanine.
    EXPECT_EQ(RunKq({"translate", "--template"}, ">t\ntaccga\n").out, ">t frame=+1 table=1\nMA\n");
    // Ambiguity codes: GCN is alanine, RAY Asx, TAN unknown; a short record
    // has an empty protein.
    EXPECT_EQ(RunKq({"translate"}, ">a\nGCNRAYTANT\n>b\nAC\n").out,
              ">a frame=+1 table=1\nABX\n>b frame=+1 table=1\n");
}

TEST(TranslateTest, ReportHasTheEngineFigures) {
    kq::testing::TestFolder folder;
    // ATG TGT TGC TAA: Met, Cys, Cys, stop: 4 residues, 149 + 2 * 121 g/mol,
    // (1 + 2) / 2 = 1 bridge.
    const auto run = RunKq({"translate", "--report", "--format", "tsv"}, ">p\nATGTGTTGCTAA\n");
    EXPECT_EQ(run.exitCode, 0);
    // The stop counts among the 4 residues and has a column of its own, but adds no mass: 149 +
    // 242 = 391.
    EXPECT_EQ(run.out,
              "record\tframe\ttable\tresidues\tmass\tbridges\tala\targ\tasn\tasp\tcys\tglu\tgln\tgly\this\tile"
              "\tleu\tlys\tmet\tphe\tpro\tser\tthr\ttrp\ttyr\tval\tstop\n"
              "p\t+1\t1\t4\t391\t1\t0\t0\t0\t0\t2\t0\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t1\n");
}

// Exit code 1 here means that foreign bytes were found, though the run itself went through; 0
// means there were none.
TEST(CheckTest, RunsOfForeignBytesAndTheExitCode) {
    kq::testing::TestFolder folder;
    // G is not a hex digit, so the escape ends at \x01 and the G after it is a base.
    const auto found = RunKq({"check", "--format", "tsv"}, ">a x\nACGTNNNRacgt-\n>b\nacgt\n>c\nAC\x01G");
    EXPECT_EQ(found.exitCode, 1);
    // Positions count from 1 and include both ends: in ACGTNNNRacgt- the Ns are 5 to 7, the R is 8
    // and the dash 13. N and R stand side by side but get a row each, as a run holds one letter.
    // Letters are shown in lower case and the control byte by its number.
    EXPECT_EQ(found.out, "record\tstart\tend\tbyte\na\t5\t7\tn\na\t8\t8\tr\na\t13\t13\t-\nc\t3\t3\tbyte 1\n");
    // 3 + 1 + 1 bytes in a and 1 in c make 6; b has none, which leaves 2 records.
    EXPECT_EQ(found.err, "kq check: 6 bytes that are not nucleotides, in 2 records\n");
    // --iupac accepts N and R, so only the dash is left. -q silences the summary but does not
    // change the exit code.
    const auto iupac = RunKq({"check", "--iupac", "-q", "--format", "tsv"}, ">a\nACGTNNNRacgt-\n");
    EXPECT_EQ(iupac.exitCode, 1);
    EXPECT_EQ(iupac.out, "record\tstart\tend\tbyte\na\t13\t13\t-\n");
    EXPECT_EQ(iupac.err, "");
    // Upper and lower case both pass, and a table without findings still has its header.
    const auto clean = RunKq({"check", "--format", "tsv"}, ">a\nACGT\nacgt\n");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "record\tstart\tend\tbyte\n");
}

TEST(CommonOptionsTest, VersionHelpAndWrongCommandLines) {
    kq::testing::TestFolder folder;
    const auto version = RunKq({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kq 6.01\n");
    const auto help = RunKq({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The two spaces before the name and the one after tie the match to an entry in the list of
    // commands, so that the word in running text does not count.
    for (const char* command : {"composition", "translate", "check"})
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(RunKq({"translate", "--help"}).out.rfind("usage: kq translate [options] [FILE...]\n", 0), 0u);
    const std::string fileInputs = "\nInputs are FASTA or plain sequence files, gzip-compressed or not; none\n";
    EXPECT_NE(RunKq({"sites", "--help"}).out.find(fileInputs), std::string::npos);
    // kq enzymes takes name patterns, not sequence files.
    const auto enzymes = RunKq({"enzymes", "--help"});
    EXPECT_EQ(enzymes.out.find(fileInputs), std::string::npos);
    EXPECT_TRUE(enzymes.out.ends_with("\nExit codes: 0 success, 1 bad input, 2 wrong command line.\n")) << enzymes.out;

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A bad value is reported under the long option even where the short one was given, as -j and
    // -o show. An -o with nothing after it and an -o with an empty value get different messages.
    // The -1 after --max-cuts is taken as its value and not as another option. The upper limit
    // 9223372036854775807 is the largest signed 64-bit number.
    const Case wrong[] = {
        {{}, "usage: kq COMMAND [options] [FILE...]\nTry 'kq --help'.\n"},
        {{"compose"}, "kq: unknown command 'compose'\nTry 'kq --help'.\n"},
        {{"composition", "--bogus"}, "kq composition: unknown option '--bogus'\nTry 'kq composition --help'.\n"},
        {{"composition", "-j", "0"},
         "kq composition: --threads takes a whole number from 1 to 1024, not '0'\nTry 'kq composition --help'.\n"},
        {{"composition", "--format", "bed"},
         "kq composition: --format takes text, tsv, json, not 'bed'\nTry 'kq composition --help'.\n"},
        {{"composition", "-o"}, "kq composition: -o needs a value (FILE)\nTry 'kq composition --help'.\n"},
        {{"composition", "-o", ""}, "kq composition: --output takes a file name, not ''\nTry 'kq composition --help'.\n"},
        {{"composition", "--output="},
         "kq composition: --output takes a file name, not ''\nTry 'kq composition --help'.\n"},
        {{"map", "-e", "EcoRI", "--svg", ""}, "kq map: --svg takes a file name, not ''\nTry 'kq map --help'.\n"},
        {{"translate", "--table", "7"},
         "kq translate: there is no genetic code 7 (the codes are 1 2 3 4 5 6 9 10 11 12 13 14 15 16 21 22 23 24 25 "
         "26 27 28 29 30 31 32 33)\nTry 'kq translate --help'.\n"},
        {{"translate", "--frame", "4"},
         "kq translate: --frame takes a whole number from -3 to 3, not '4'\nTry 'kq translate --help'.\n"},
        {{"translate", "--format", "tsv"},
         "kq translate: the proteins are written as FASTA; --format is for --report\nTry 'kq translate --help'.\n"},
        {{"sites", "-e", "EcoRI", "--max-cuts", "-1"},
         "kq sites: --max-cuts takes a whole number from 0 to 9223372036854775807, not '-1'\n"
         "Try 'kq sites --help'.\n"},
        {{"sites", "-e", "EcoRI", "--min-cuts", "x", "--format", "json"},
         "kq sites: --min-cuts takes a whole number from 0 to 9223372036854775807, not 'x'\n"
         "Try 'kq sites --help'.\n"},
    };
    for (const Case& c : wrong) {
        // The input is good, so the failure can come from the command line alone. Nothing may
        // reach standard output, not even the opening bracket in the case that asks for JSON.
        const auto run = RunKq(c.args, ">a\nACGT\n");
        EXPECT_EQ(run.exitCode, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommonOptionsTest, BadInputIsExitCodeOneAndLeavesTheOutputFile) {
    kq::testing::TestFolder folder;
    // The word in this file is the witness: the failing runs that name it with -o must leave it
    // there.
    kq::testing::WriteBytes("old.tsv", "kept\n");
    kq::testing::WriteBytes("one.fa", ">one\nAC\n");
    kq::testing::WriteBytes("junk.fa", std::string(">a\nACGT\n>b x\nAC\n\0\0\x01", 17));
    const auto junk = RunKq({"composition", "-o", "old.tsv", "junk.fa"});
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_EQ(junk.err, "kq composition: junk.fa: record b, line 5: binary data (a NUL byte), not a sequence\n");
    EXPECT_EQ(kq::testing::ReadBytes("old.tsv"), "kept\n");
    // On standard output the records before the damage are written.
    const auto piped = RunKq({"composition", "--format", "tsv", "junk.fa"});
    EXPECT_EQ(piped.exitCode, 1);
    // a has its row because the header of b ended it. b has none, although its AC stands before
    // the damage.
    EXPECT_EQ(piped.out,
              "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double\n"
              "a\t4\t1\t1\t1\t1\t0\t50.00\t1303\t2606\n");
    const auto missing = RunKq({"composition", "-o", "old.tsv", "missing.fa"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kq composition: missing.fa: file not found\n");
    // A missing input among others is found before anything is written.
    const auto late = RunKq({"composition", "one.fa", "missing.fa"});
    // one.fa is good and comes first, yet no row of it may appear.
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.err, "kq composition: missing.fa: file not found\n");
    EXPECT_EQ(kq::testing::ReadBytes("old.tsv"), "kept\n");
    // A good run replaces it; standard input and files mix in order.
    const auto good = RunKq({"composition", "--format", "tsv", "-o", "old.tsv", "one.fa", "-"}, ">two\nG\n");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "");
    // The rows follow the order of the arguments, with standard input where the dash stands, and
    // both inputs share one header.
    EXPECT_EQ(kq::testing::ReadBytes("old.tsv"),
              "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double\n"
              "one\t2\t1\t1\t0\t0\t0\t50.00\t653\t1321\n"
              "two\t1\t0\t0\t1\t0\t0\t100.00\t348\t672\n");
}

}  // namespace
}  // namespace kq::cli

namespace kq::cli {
namespace {

// A run ended by a signal while it writes -o leaves neither the output nor
// its temporary file: the folder is as it was.
TEST(CommonOptionsTest, AnInterruptedRunLeavesNoFileBehind) {
    kq::testing::TestFolder folder;
    // The pipe becomes the run's standard input. The test keeps the write end open, so the run
    // cannot reach the end of its input and is still at work when the signal comes.
    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    // The child gives up its copy of the write end; holding it, it would keep its own input from
    // ever ending.
    posix_spawn_file_actions_addclose(&actions, feed[1]);
    std::vector<std::string> words{KQ_PATH, "composition", "-q", "-o", "out.tsv"};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change before the spawn. The null
    // pointer added below marks the end of the list.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, KQ_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(feed[0]);
    const std::string part = ">a\nACGT\n";
    // These 8 bytes are far less than a pipe holds, so the write does not wait for the child to
    // read.
    ASSERT_EQ(::write(feed[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
    // Wait until the temporary file is there, then stop the run.
    bool seen = false;
    // Looks up to 500 times, 10 ms apart, so for about 5 seconds, for a name that begins with
    // .kq-. A signal sent before the file exists would show nothing about its removal.
    for (int i = 0; i < 500 && !seen; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            seen = seen || entry.path().filename().string().rfind(".kq-", 0) == 0;
        if (!seen)
            ::usleep(10000);
    }
    // EXPECT and not ASSERT, because a return here would leave the child running and never waited
    // for.
    EXPECT_TRUE(seen);
    ::kill(pid, SIGTERM);
    // The write end is closed only after the wait: closed earlier, the input would end, and the
    // run might finish and give out.tsv its name before the signal took effect.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(feed[1]);
    // The run must end by the signal itself and not turn it into an exit code of its own.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("process-", 0) != 0)
            left.push_back(entry.path().filename().string());
    // An empty list rules out both out.tsv and the temporary file.
    EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
}  // namespace kq::cli
