/*
 * Renders the same small set of cuts as a linear and as a circular SVG and looks for expected
 * pieces of the text, without parsing the XML. Marks builds the cuts, with enzyme names that need
 * escaping, and Count tells how often a piece occurs.
 */
#include "restriction/map/map_svg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq::restriction {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

MapLayoutBuilder Marks(bool circular) {
    // The builder's width comes from MapSvgColumns, so a column of the layout stands for a pixel
    // of the drawing and cuts sharing one are merged.
    MapLayoutBuilder builder(100000, circular, {{"A&B"}, {"C<D"}}, MapSvgColumns(circular));
    for (std::uint64_t p : {100, 101, 50000}) builder.AddCut(p, 0);
    builder.AddCut(70000, 1);
    return builder;
}

TEST(MapSvg, EscapesWhatItWritesAndMarksEveryPixelWithCuts) {
    for (bool circular : {false, true}) {
        const MapLayoutBuilder marks = Marks(circular);
        const std::string svg = MapSvg("x <\"y\" & 'z'>\x01", marks, {"Fragments: 4", "# a<b"});
        // A match at index 0 means that the text starts with the declaration.
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
        EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
        // The control character \x01 cannot appear in XML 1.0 even when escaped, so a '?' stands
        // in its place.
        EXPECT_NE(svg.find(">x &lt;&quot;y&quot; &amp; &apos;z&apos;&gt;?</text>"),
                  std::string::npos);
        EXPECT_NE(svg.find("># a&lt;b</text>"), std::string::npos);
        EXPECT_EQ(Count(svg, "<b"), 0u);
        EXPECT_EQ(Count(svg, "C<D"), 0u);
        // 100 and 101 share a pixel (and a mark of two cuts); 50000 and the
        // unique cutter's 70000 have their own.
        EXPECT_EQ(Count(svg, "class=\"cut\""), 3u) << circular;
        // The merged mark carries the position of its first cut, 100, and counts both.
        EXPECT_NE(svg.find("data-position=\"100\" data-enzyme=\"A&amp;B\" data-count=\"2\""),
                  std::string::npos);
        EXPECT_NE(svg.find("data-position=\"70000\" data-enzyme=\"C&lt;D\" data-count=\"1\""),
                  std::string::npos);
        EXPECT_NE(svg.find(circular ? "<circle class=\"molecule\"" : "<line class=\"molecule\""),
                  std::string::npos);
        EXPECT_NE(svg.find(circular ? "data-topology=\"circular\"" : "data-topology=\"linear\""),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace kq::restriction
