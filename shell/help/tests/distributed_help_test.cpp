// The help file that the distribution ships: it parses, every topic can be
// reached from the contents, every command of the menu bar and the status
// line has its topic, and no literal line is wider than the help window.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "tv/help/help_file.h"
#include "tv/help/help_window.h"

namespace kq::shell {
namespace {

std::unique_ptr<tv::THelpFile> Distributed() {
    return tv::THelpFile::FromText(kq::testing::ReadBytes(KQ_DISTRIBUTED_HELP));
}

TEST(DistributedHelp, EveryTopicIsReachableFromTheContents) {
    const auto file = Distributed();
    ASSERT_EQ(file->Error(), "");
    const auto& topics = file->Topics();
    const int contents = file->TopicForContext(0);
    ASSERT_GE(contents, 0);
    EXPECT_EQ(topics[static_cast<std::size_t>(contents)].name, "Contents");
    std::set<int> reached = {contents};
    std::vector<int> todo = {contents};
    while (!todo.empty()) {
        const int t = todo.back();
        todo.pop_back();
        for (const tv::THelpParagraph& p : topics[static_cast<std::size_t>(t)].paragraphs)
            for (const tv::THelpSpan& span : p.spans)
                if (span.IsCrossRef() && reached.insert(span.target).second)
                    todo.push_back(span.target);
    }
    for (std::size_t i = 0; i < topics.size(); ++i)
        EXPECT_TRUE(reached.count(static_cast<int>(i))) << topics[i].name << " is not reachable";
}

TEST(DistributedHelp, EveryCommandHasItsTopic) {
    const auto file = Distributed();
    std::set<int> numbered;
    for (const tv::THelpTopic& topic : file->Topics())
        if (topic.context)
            numbered.insert(*topic.context);
    for (int command :
         {1, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 214, 215, 216, 217, 218, 219})
        EXPECT_TRUE(numbered.count(command)) << command;
}

TEST(DistributedHelp, LiteralLinesFitTheWindow) {
    const auto file = Distributed();
    const std::size_t width = tv::THelpWindow::kWidth - 4;  // frame and margins
    for (const tv::THelpTopic& topic : file->Topics())
        for (const tv::THelpParagraph& p : topic.paragraphs) {
            if (!p.literal)
                continue;
            std::size_t cells = 0;
            for (const tv::THelpSpan& span : p.spans) cells += span.text.size();
            EXPECT_LE(cells, width) << topic.name;
        }
}

// A child process cannot change its parent's folder: after "exit" kqmenu is
// where Dos call started, and the help says so.
TEST(DistributedHelp, DosCallSaysTheShellsFolderDoesNotComeBack) {
    const auto file = Distributed();
    const int topic = file->TopicForContext(204);
    ASSERT_GE(topic, 0);
    std::u32string text;
    for (const tv::THelpParagraph& p : file->Topics()[static_cast<std::size_t>(topic)].paragraphs)
        for (const tv::THelpSpan& span : p.spans) text += span.text;
    EXPECT_NE(text.find(U"KQ goes on in the folder Dos call started in"), std::u32string::npos);
    EXPECT_EQ(text.find(U"stays current"), std::u32string::npos);
}

}  // namespace
}  // namespace kq::shell
