/*
 * Checks how hit lines are formatted, gathered and handed to several sinks. A name set by Begin
 * heads the line of each following Add, and the sinks' texts are compared after Flush. Expected
 * texts are spelled out or built with std::to_string, so the writer's own digit conversion is
 * never its own reference.
 */
#include "engine/hit_line_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/line_sink.h"

namespace kq::engine {
namespace {

TEST(HitLineWriter, PositionsAreExactDecimals) {
    struct Case {
        std::uint64_t position;
        const char* text;
    };
    // The values sit where a digit is gained or an integer width ends. For example, 2^32 + 12345
    // must give 4294979641; cut to 32 bits it would read 12345.
    const std::vector<Case> cases = {
        {1, "1"},
        {9, "9"},
        {10, "10"},
        {99, "99"},
        {100, "100"},
        {101, "101"},
        {1048574, "1048574"},
        {999999999, "999999999"},
        {1000000000, "1000000000"},
        {2147483647, "2147483647"},
        {2147483648u, "2147483648"},
        {2147483649u, "2147483649"},
        {4294967295u, "4294967295"},
        {std::uint64_t{1} << 32, "4294967296"},
        {(std::uint64_t{1} << 32) + 12345, "4294979641"},
        {9223372036854775807u, "9223372036854775807"},
        {18446744073709551615u, "18446744073709551615"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitLineWriter::PositionText(c.position), c.text);
}

TEST(HitLineWriter, EveryChannelGetsTheSameLinesWithItsOwnLineEnd) {
    StringSink screen("\n");
    StringSink daily("\r\n");
    StringSink print("\r\n");
    std::vector<LineSink*> channels = {&screen, &daily, &print};
    HitLineWriter writer(channels);
    // Names are right-aligned in 12 columns: EcoRI gets 7 spaces, an empty name 12. Longer names,
    // here 15 and 255 characters, are neither padded nor cut.
    const std::string name15 = "AVeryLongName15";
    const std::string name255(255, 'n');
    writer.Begin("EcoRI");
    writer.Add(1);
    writer.Add(1234);
    // No Flush comes before the name changes, so lines already added must keep the earlier name.
    writer.Begin("TwelveLetter");
    writer.Add(7);
    writer.Begin(name15);
    writer.Add(2147483648u);
    writer.Add(18446744073709551615u);
    writer.Begin("");
    writer.Add(3);
    writer.Begin(name255);
    writer.Add(42);
    writer.Flush();
    const std::vector<std::string> lines = {
        "       EcoRI: 1 position",
        "       EcoRI: 1234 position",
        "TwelveLetter: 7 position",
        "AVeryLongName15: 2147483648 position",
        "AVeryLongName15: 18446744073709551615 position",
        "            : 3 position",
        name255 + ": 42 position",
    };
    std::string lf, crlf;
    for (const std::string& line : lines) {
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    EXPECT_EQ(screen.Text(), lf);
    EXPECT_EQ(daily.Text(), crlf);
    EXPECT_EQ(print.Text(), crlf);
}

TEST(HitLineWriter, LinesPastOneChunkArriveWholeAndInOrder) {
    StringSink screen("\n");
    StringSink daily("\r\n");
    std::vector<LineSink*> channels = {&screen, &daily};
    HitLineWriter writer(channels);
    std::string lf, crlf;
    // Starting at 999990, the eleventh line is the first with seven digits, so line lengths change
    // within the run.
    writer.Begin("HindIII");
    // About 2.5 chunks of lines, with a flush in the middle of them.
    for (std::uint64_t p = 999990; p < 999990 + 6000; ++p) {
        writer.Add(p);
        const std::string line = "     HindIII: " + std::to_string(p) + " position";
        lf += line + "\n";
        crlf += line + "\r\n";
        // By now 101 lines, roughly 3 KB, have been added.
        if (p == 999990 + 100) {
            EXPECT_EQ(screen.Text(), "") << "lines are gathered, not written one by one";
        }
    }
    writer.Flush();
    // A Flush that left its lines pending would repeat them here and break the exact comparisons
    // below.
    writer.Flush();  // nothing more
    EXPECT_EQ(screen.Text(), lf);
    EXPECT_EQ(daily.Text(), crlf);
}

}  // namespace
}  // namespace kq::engine
