/*
 * Draws the cuts gathered by a MapLayoutBuilder as one SVG string. MapSvg picks the linear or the
 * circular drawing by the builder's topology and hands it the marks with their names and label
 * texts filled in. Either drawing settles the places of the labels before it writes an element
 * that depends on them, because the canvas, and on a line even the height of the molecule, follows
 * from the labels. The elements collect in a body string, which Document wraps last, once width
 * and height are known. No state is kept between calls.
 */
#include "restriction/map/map_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kq::restriction {
namespace {

// 12 px monospaced text: 0.6 em per character in the common monospaced
// faces (DejaVu Sans Mono 0.602, Liberation Mono 0.600); a little more is
// taken so that labels keep apart in any of them.
constexpr double kFontSize = 12;
constexpr double kCharWidth = 7.5;
// Also the least distance between two labels in a column beside the circle, and between two rows
// of the table.
constexpr double kLineHeight = 15;
constexpr double kGap = 6;  // between labels in a row, and around a leader
constexpr double kMargin = 20;
constexpr double kTitleHeight = 30;
// Bounds the search for a free row, and with it the drawing: 400 rows of 15 px are 6000 px of
// labels. A label that finds no place in them is counted as hidden.
constexpr int kMaxLinearRows = 400;

const char* const kPalette[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};

// Makes text fit for both element content and quoted attributes, which is why the quotes are
// replaced too. The cast to unsigned char matters where char is signed: the bytes of a UTF-8
// character above 0x7F would otherwise be negative, count as control characters and turn into '?'.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    out += '?';
                else
                    out += c;
        }
    }
    return out;
}

std::string Num(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative value, as sines and cosines near zero give, prints as "-0.00" and is
    // stripped to "-0".
    return text == "-0" ? "0" : text;
}

// The colours repeat after eight enzymes, so 1 and 9 look alike. kNoEnzyme has to be tested first:
// -1 cast to std::size_t and taken modulo 8 would pick the last palette colour.
std::string Colour(int enzyme) {
    return enzyme == kNoEnzyme ? "#444444" : kPalette[static_cast<std::size_t>(enzyme) % 8];
}

// One mark with its label.
struct Mark {
    std::uint64_t position;
    int enzyme;
    std::uint64_t count;
    bool unique;
    std::string name;  // the enzyme's, or "cuts" for several
    // The text drawn: name and position, then the number of cuts in brackets when the mark stands
    // for more than one.
    std::string label;
};

// Keeps the builder's order, by position, on which the linear placement relies. A lone cut is
// labelled "EcoRI 21226"; three cuts of several enzymes whose first is at 500 become "cuts 500
// (3)".
std::vector<Mark> Marks(const MapLayoutBuilder& builder) {
    std::vector<Mark> marks;
    for (const MapLayoutBuilder::Mark& m : builder.Marks()) {
        const std::string name = m.enzyme == kNoEnzyme
                                     ? std::string("cuts")
                                     : builder.Enzymes()[static_cast<std::size_t>(m.enzyme)].name;
        std::string label = name + " " + std::to_string(m.position);
        if (m.count > 1)
            label += " (" + std::to_string(m.count) + ")";
        marks.push_back({m.position, m.enzyme, m.count, m.unique, name, std::move(label)});
    }
    return marks;
}

// Counts bytes, not characters, so a name with multi-byte characters is taken as wider than it is
// drawn, which costs room but causes no overlap. "EcoRI 21226" has 11 bytes and takes 82.5 px.
double TextWidth(const std::string& text) {
    return static_cast<double>(text.size()) * kCharWidth;
}

// Only `text` is escaped. `extra` goes into the tag as it stands, so it must be finished
// attributes with a leading space, or empty. `y` is the baseline of the text, not its top.
std::string TextElement(double x, double y, const std::string& text, const std::string& extra) {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"" + extra + ">" + Escaped(text) +
           "</text>\n";
}

std::string MarkElement(const Mark& mark, double x1, double y1, double x2, double y2) {
    return "<line class=\"cut\" data-position=\"" + std::to_string(mark.position) +
           "\" data-enzyme=\"" + Escaped(mark.name) + "\" data-count=\"" +
           std::to_string(mark.count) + "\" x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" +
           Num(x2) + "\" y2=\"" + Num(y2) + "\" stroke=\"" + Colour(mark.enzyme) +
           "\" stroke-width=\"" + (mark.unique ? "2.5" : "1.5") + "\"/>\n";
}

// `anchor` says which end of the text lies at the x given to TextElement: "start" for text running
// right from it, "end" for text that finishes there.
std::string LabelAttributes(const Mark& mark, const char* anchor) {
    return std::string(" text-anchor=\"") + anchor + "\" fill=\"" + Colour(mark.enzyme) + "\"" +
           (mark.unique ? " font-weight=\"bold\"" : "");
}

// Round tick steps: 1, 2 or 5 times a power of ten, at least `minimum`.
std::uint64_t TickStep(double minimum) {
    // Steps rise as 1, 2, 5, 10, 20, 50 and so on, so the first that reaches the minimum is the
    // smallest. A minimum below 1 gives 1, so the step is never 0 and the tick loops always
    // advance.
    for (std::uint64_t power = 1;; power *= 10)
        for (std::uint64_t mantissa : {1, 2, 5})
            if (static_cast<double>(mantissa * power) >= minimum)
                return mantissa * power;
}

// Writes each row as its own text element, the first two in bold. Spaces must be preserved,
// because the columns of the table are lined up with blanks.
std::string Table(double x, double y, const std::vector<std::string>& table) {
    std::string out = "<g class=\"fragments\">\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        out += TextElement(
            x, y + static_cast<double>(i) * kLineHeight, table[i],
            std::string(" xml:space=\"preserve\"") + (i < 2 ? " font-weight=\"bold\"" : ""));
    return out + "</g>\n";
}

double TableWidth(const std::vector<std::string>& table) {
    double width = 0;
    for (const std::string& line : table) width = std::max(width, TextWidth(line));
    return width;
}

// `body` is taken as finished markup and is not escaped. The same rounded-up size goes into width,
// height and viewBox, so one unit of the drawing is one pixel. The white rectangle comes before
// the body because later elements paint over earlier ones.
std::string Document(double width, double height, std::uint64_t length, bool circular,
                     const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Num(std::ceil(width)) + "\" height=\"" + Num(std::ceil(height)) + "\" viewBox=\"0 0 " +
           Num(std::ceil(width)) + " " + Num(std::ceil(height)) + "\" data-length=\"" +
           std::to_string(length) + "\" data-topology=\"" + (circular ? "circular" : "linear") +
           "\" font-family=\"DejaVu Sans Mono, Liberation Mono, monospace\" font-size=\"" +
           Num(kFontSize) + "\" xml:space=\"preserve\" style=\"white-space:pre\">\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + body + "</svg>\n";
}

std::string LinearSvg(const std::string& title, std::uint64_t length, std::vector<Mark> marks,
                      const std::vector<std::string>& table) {
    // The span must stay equal to the columns of MapSvgColumns(false) less its two end columns,
    // 902 - 2 = 900, or cuts would no longer be grouped by the pixel they fall on.
    const double x0 = kMargin + 10, span = 900, x1 = x0 + span;
    auto xOf = [&](std::uint64_t p) {
        // An empty molecule puts everything at the left end instead of dividing by zero.
        return length == 0 ? x0 : x0 + span * static_cast<double>(p) / static_cast<double>(length);
    };

    // Rows of labels above the line: each label in the lowest row where it
    // overlaps no label or leader and its leader crosses none.
    struct Placed {
        // The extent of the text, and the x of the leader that runs from its row down to the
        // molecule.
        double from, to, x;
        int row;
    };
    std::vector<Placed> placed;
    // -1 means no place found yet; it also keeps the search going and later tells which labels to
    // count as hidden.
    std::vector<int> rowOf(marks.size(), -1);
    std::vector<double> startOf(marks.size(), 0);
    // Labels may run 60 px past the end of the molecule, and the table starts beyond that limit.
    const double left = kMargin, right = x1 + 60;
    int rowsUsed = 0;
    constexpr double kLeaderRoom = 1.5;  // between a leader and text
    // One run from the right over every mark, unique cutters among them (on
    // a canvas that grows, a label is left out only where a label near an
    // edge covers a leader).
    {
        for (std::size_t i = marks.size(); i-- > 0;) {
            const Mark& mark = marks[i];
            const double x = xOf(mark.position), w = TextWidth(mark.label);
            // Text right of the leader in any row before text left of it:
            // text to the left covers the leaders of marks still to come.
            for (bool rightOfLeader : {true, false}) {
                for (int row = 0; row < kMaxLinearRows && rowOf[i] < 0; ++row) {
                    // The leader passes through every row below the label, so it must clear the
                    // text placed there.
                    bool leaderFree = true;
                    for (const Placed& p : placed)
                        if (p.row < row && x > p.from - kLeaderRoom && x < p.to + kLeaderRoom)
                            leaderFree = false;
                    // A higher row would have the same text below it, so trying further rows on
                    // this side is pointless.
                    if (!leaderFree)
                        break;
                    // The offset of 2 px is larger than kLeaderRoom, so a label does not block a
                    // leader at its own x and marks at one position can stack in successive rows.
                    // Near an edge the clamp shifts the text over its leader: at x = 930 a label
                    // 82.5 px wide starts at 990 - 82.5 = 907.5, not at 932.
                    const double start =
                        std::clamp(rightOfLeader ? x + 2 : x - 2 - w, left, right - w);
                    const double end = start + w;
                    bool fits = true;
                    for (const Placed& p : placed) {
                        if (p.row == row && start < p.to + kGap && end > p.from - kGap)
                            fits = false;
                        // Labels already placed in higher rows have leaders coming down through
                        // this row, and the new text must not cover them.
                        if (p.row > row && p.x > start - kLeaderRoom && p.x < end + kLeaderRoom)
                            fits = false;
                    }
                    if (fits) {
                        placed.push_back({start, end, x, row});
                        rowOf[i] = row;
                        startOf[i] = start;
                        rowsUsed = std::max(rowsUsed, row + 1);
                    }
                }
            }
        }
    }

    // The molecule moves down by one line for each row used, so the topmost label keeps its
    // baseline at y = 65, clear of the title, whether there are 3 rows or 300.
    const double yLine = kTitleHeight + kMargin + rowsUsed * kLineHeight + 16;
    auto rowBaseline = [&](int row) { return yLine - 16 - row * kLineHeight; };
    std::string body;
    body += TextElement(kMargin, kMargin + 4, title, " font-size=\"14\" font-weight=\"bold\"");
    body += "<line class=\"molecule\" x1=\"" + Num(x0) + "\" y1=\"" + Num(yLine) + "\" x2=\"" +
            Num(x1) + "\" y2=\"" + Num(yLine) + "\" stroke=\"black\" stroke-width=\"3\"/>\n";
    // The ends of a linear molecule.
    for (double x : {x0, x1})
        body += "<line class=\"end\" x1=\"" + Num(x) + "\" y1=\"" + Num(yLine - 6) + "\" x2=\"" +
                Num(x) + "\" y2=\"" + Num(yLine + 6) + "\" stroke=\"black\" stroke-width=\"3\"/>\n";
    // The ruler under the line.
    if (length > 0) {
        const double room = TextWidth(std::to_string(length)) + 2 * kGap;
        // The least step is the room of the widest number turned into bases. For a length of 48502
        // it is 49.5 px, or about 2668 bases, which gives ticks every 5000.
        const std::uint64_t step = TickStep(room * static_cast<double>(length) / span);
        for (std::uint64_t p = 0; p <= length; p += step) {
            const double x = xOf(p);
            body += "<line class=\"tick\" x1=\"" + Num(x) + "\" y1=\"" + Num(yLine + 4) +
                    "\" x2=\"" + Num(x) + "\" y2=\"" + Num(yLine + 10) +
                    "\" stroke=\"black\" stroke-width=\"1\"/>\n";
            // A tick less than half a step before the end stays without a number unless it is the
            // end itself: with length 46000 and step 5000 the one at 45000 is bare, as 45000 +
            // 2500 passes 46000.
            if (p + step / 2 <= length || p == length)
                body += TextElement(x, yLine + 24, std::to_string(p), " text-anchor=\"middle\"");
            // Stops before p += step could pass the length, so p cannot overflow even for a huge
            // length.
            if (length - p < step)
                break;
        }
    }
    int hidden = 0;
    body += "<g class=\"cuts\">\n";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        const double x = xOf(mark.position);
        // The mark is drawn even when its label is hidden, so no cut disappears from the molecule.
        body += MarkElement(mark, x, yLine - 9, x, yLine + 9);
        if (rowOf[i] < 0) {
            ++hidden;
            continue;
        }
        const double baseline = rowBaseline(rowOf[i]);
        body += "<line class=\"leader\" x1=\"" + Num(x) + "\" y1=\"" + Num(yLine - 9) + "\" x2=\"" +
                Num(x) + "\" y2=\"" + Num(baseline + 3) + "\" stroke=\"" + Colour(mark.enzyme) +
                "\" stroke-width=\"0.75\"/>\n";
        body += TextElement(startOf[i], baseline, mark.label, LabelAttributes(mark, "start"));
    }
    body += "</g>\n";
    double height = yLine + 40;
    if (hidden > 0) {
        body += TextElement(x0, height, "(" + std::to_string(hidden) + " labels not shown)", "");
        height += kLineHeight;
    }
    const double tableX = right + 40, tableY = kTitleHeight + kMargin + 12;
    body += Table(tableX, tableY, table);
    const double width = tableX + TableWidth(table) + kMargin;
    // The canvas must hold whichever reaches lower, the drawing or a long table.
    height = std::max(height, tableY + static_cast<double>(table.size()) * kLineHeight) + kMargin;
    return Document(width, height, length, false, body);
}

std::string CircularSvg(const std::string& title, std::uint64_t length, std::vector<Mark> marks,
                        const std::vector<std::string>& table) {
    const double radius = 180;
    // Angles start at the top and grow clockwise, so a point is at cx + r * sin and cy - r * cos;
    // the minus is there because y grows downwards in SVG.
    auto angle = [&](std::uint64_t p) {
        return length == 0
                   ? 0.0
                   : 2 * std::numbers::pi * static_cast<double>(p) / static_cast<double>(length);
    };

    // Labels in two columns, right of the circle for the first half of the
    // molecule and left of it for the second, each column top to bottom in
    // the order of the marks' heights, one line apart at least.
    struct Side {
        std::vector<std::size_t> marks;
        double width = 0;
    };
    // Indexed by a bool: 0 is the right side, 1 the left.
    Side sides[2];
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // A cut at the origin has the length as its position, hence the angle 2 pi, and goes to
        // the top of the left column. One at exactly half the length stays on the right.
        const bool leftSide = angle(marks[i].position) > std::numbers::pi;
        sides[leftSide].marks.push_back(i);
        sides[leftSide].width = std::max(sides[leftSide].width, TextWidth(marks[i].label));
    }
    // These distances match textX below: cx - radius - 70 comes to kMargin plus the widest left
    // label, so that label, which ends at textX, starts exactly at the margin.
    const double cx = kMargin + sides[1].width + 40 + radius + 30;
    const double top = kTitleHeight + kMargin + kLineHeight;
    const double cy = top + radius + 40;
    std::vector<double> labelY(marks.size(), 0);
    double bottom = cy + radius + 60;
    for (Side& side : sides) {
        std::vector<std::size_t>& order = side.marks;
        auto ideal = [&](std::size_t i) {
            return cy - (radius + 30) * std::cos(angle(marks[i].position)) + 4;
        };
        // Needed because on the left side heights run against the positions. Marks of equal height
        // keep their order by position.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return ideal(a) < ideal(b); });
        double next = top;
        for (std::size_t i : order) {
            // Labels are only ever pushed down: wanted heights of 79 and 80 become 79 and 94. A
            // crowded side can therefore run far below the circle, which `bottom` follows.
            labelY[i] = std::max(ideal(i), next);
            next = labelY[i] + kLineHeight;
        }
        if (!order.empty())
            bottom = std::max(bottom, labelY[order.back()] + 2 * kLineHeight);
    }

    std::string body;
    body += TextElement(kMargin, kMargin + 4, title, " font-size=\"14\" font-weight=\"bold\"");
    body += "<circle class=\"molecule\" cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" +
            Num(radius) + "\" fill=\"none\" stroke=\"black\" stroke-width=\"3\"/>\n";
    body += TextElement(cx, cy, std::to_string(length) + " bp", " text-anchor=\"middle\"");
    // The origin, and ticks inside the circle at round positions.
    body += "<line class=\"origin\" x1=\"" + Num(cx) + "\" y1=\"" + Num(cy - radius - 12) +
            "\" x2=\"" + Num(cx) + "\" y2=\"" + Num(cy - radius + 12) +
            "\" stroke=\"black\" stroke-width=\"3\"/>\n";
    if (length > 0) {
        // A step of at least a twelfth of the length gives at most 12 ticks: for 5386 bases the
        // step is 500, with ticks from 0 to 5000.
        const std::uint64_t step = TickStep(static_cast<double>(length) / 12);
        for (std::uint64_t p = 0; p < length; p += step) {
            const double a = angle(p), s = std::sin(a), c = std::cos(a);
            body += "<line class=\"tick\" x1=\"" + Num(cx + (radius - 4) * s) + "\" y1=\"" +
                    Num(cy - (radius - 4) * c) + "\" x2=\"" + Num(cx + (radius - 10) * s) +
                    "\" y2=\"" + Num(cy - (radius - 10) * c) +
                    "\" stroke=\"black\" stroke-width=\"1\"/>\n";
            body += TextElement(cx + (radius - 30) * s, cy - (radius - 30) * c + 4,
                                std::to_string(p), " text-anchor=\"middle\"");
            // Unlike on a line, a tick at the length itself is left out, since it would fall on
            // the one at 0.
            if (length - p <= step)
                break;
        }
    }
    body += "<g class=\"cuts\">\n";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        const double a = angle(mark.position), s = std::sin(a), c = std::cos(a);
        body += MarkElement(mark, cx + (radius - 9) * s, cy - (radius - 9) * c,
                            cx + (radius + 9) * s, cy - (radius + 9) * c);
        const bool leftSide = a > std::numbers::pi;
        const double textX = leftSide ? cx - radius - 70 : cx + radius + 70;
        // The leader first goes straight out from the mark to this elbow and only then slants to
        // its label, which may have been pushed well away from the mark's height.
        const double elbowX = cx + (radius + 24) * s, elbowY = cy - (radius + 24) * c;
        body += "<polyline class=\"leader\" points=\"" + Num(cx + (radius + 9) * s) + "," +
                Num(cy - (radius + 9) * c) + " " + Num(elbowX) + "," + Num(elbowY) + " " +
                Num(textX + (leftSide ? 3 : -3)) + "," + Num(labelY[i] - 4) +
                "\" fill=\"none\" stroke=\"" + Colour(mark.enzyme) + "\" stroke-width=\"0.75\"/>\n";
        body += TextElement(textX, labelY[i], mark.label,
                            LabelAttributes(mark, leftSide ? "end" : "start"));
    }
    body += "</g>\n";
    const double tableX = cx + radius + 70 + sides[0].width + 40;
    body += Table(tableX, top, table);
    const double width = tableX + TableWidth(table) + kMargin;
    const double height =
        std::max(bottom, top + static_cast<double>(table.size()) * kLineHeight) + kMargin;
    return Document(width, height, length, true, body);
}

}  // namespace

// The two columns beyond 900 and 1440 are the end columns of the builder's layout. The number
// decides only which cuts share a mark; the mark itself is drawn from its position, not from its
// column.
std::size_t MapSvgColumns(bool circular) {
    return circular ? 1442 : 902;
}

std::string MapSvg(const std::string& title, const MapLayoutBuilder& marks,
                   const std::vector<std::string>& fragmentTable) {
    return marks.Circular() ? CircularSvg(title, marks.Length(), Marks(marks), fragmentTable)
                            : LinearSvg(title, marks.Length(), Marks(marks), fragmentTable);
}

}  // namespace kq::restriction
