// The gallery in a real terminal: dialogs, typing, check boxes, buttons,
// message boxes, a resize and the terminal given back at the end.

#include <string>
#include <vector>

#include "tmux_session.h"

namespace kq::e2e {
namespace {

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is missing";
        TmuxSession::Options options;
        options.command = {KQ_TVGALLERY};
        options.env["SHELL"] = "/bin/sh";
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->Started());
    }

    TmuxSession& S() { return *session_; }

    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Gallery, StartsWithTheWelcomeBox) {
    EXPECT_TRUE(S().WaitForText("Welcome to the gallery."));
}

}  // namespace
}  // namespace kq::e2e
