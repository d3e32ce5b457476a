#pragma once
// Whole-row comparison of a rendered screen, printing both pictures as
// plain text when they differ, and a program with its parts on unusual rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tv/views/draw_buffer.h"
#include "tv/views/program.h"

namespace tv::testing {

using Rows = std::vector<std::string>;

inline std::string Picture(const Rows& rows) {
    std::string s;
    for (const auto& r : rows) s += "    \"" + r + "\",\n";
    return s;
}

inline ::testing::AssertionResult SameRows(const Rows& actual, const Rows& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen:\n"
                                         << Picture(actual) << "expected:\n"
                                         << Picture(expected);
}

// A one-row part filled with a letter (stands in for a status line or menu bar).
class Bar : public TView {
  public:
    Bar(TRect r, char32_t ch) : TView(r), ch_(ch) {}
    void Draw() override {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ch_, 0x70, size.x);
        WriteLine(0, 0, size.x, size.y, b);
    }

  private:
    char32_t ch_;
};

// Status line on the top row, menu bar on the bottom row.
class UpsideDownApp : public TApplication {
  public:
    using TApplication::TApplication;
    std::unique_ptr<TView> InitStatusLine(TRect r) override {
        r.b.y = r.a.y + 1;
        return std::make_unique<Bar>(r, U'S');
    }
    std::unique_ptr<TView> InitMenuBar(TRect r) override {
        r.a.y = r.b.y - 1;
        return std::make_unique<Bar>(r, U'M');
    }
};

}  // namespace tv::testing
