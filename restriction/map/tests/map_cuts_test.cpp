/*
 * Checks MapCutStream against a plain computation that scans the whole record at once. The large
 * test feeds one random record in pieces of several sizes, passes the cuts straight on to a
 * MapLayoutBuilder, and compares both the cuts and the finished picture with the expected ones.
 * The small test covers records down to the empty one, by number of cuts only. Both run each
 * record as a line and as a circle.
 */
#include "restriction/map/map_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "restriction/cuts.h"
#include "restriction/enzyme_table.h"
#include "restriction/map/map_layout.h"

namespace kq::restriction {
namespace {

// The place of an enzyme in this list is its index everywhere below: in the names given to the
// builder, in the sites scanned and in the cuts compared.
std::vector<Enzyme> Chosen() {
    std::vector<Enzyme> enzymes;
    // Palindromic four- and six-cutters, one that cuts outside its site
    // (FokI, GGATG(9/13)), one that cuts on both sides (BaeI) and a typed
    // site whose cut is not known.
    for (const char* name : {"EcoRI", "BamHI", "AluI", "FokI", "BaeI"}) {
        const Enzyme* enzyme = FindEnzyme(name);
        EXPECT_NE(enzyme, nullptr) << name;
        // A missing enzyme fails the test above but is not dereferenced, so the rest still runs.
        if (enzyme != nullptr)
            enzymes.push_back(*enzyme);
    }
    enzymes.push_back(TypedSiteEnzyme("GANTC"));
    return enzymes;
}

std::string RandomRecord(std::size_t size, unsigned seed) {
    // The output of std::mt19937 for a given seed is fixed by the standard, so the record is the
    // same on every platform.
    std::mt19937 random(seed);
    std::string record(size, 'a');
    for (char& c : record) c = "acgt"[random() % 4];
    // Sites at both ends, so that on a circle some lie across the origin.
    record.replace(0, 4, "attc");
    record.replace(size - 2, 2, "ga");
    record.replace(1, 5, "ggatg");
    // The site ends at size - 4 and FokI cuts 9 bases further on, at size + 5, so on a circle this
    // cut falls beyond the origin. The replacement keeps the size, and `size` must be at least 9
    // here.
    record.replace(size - 9, 5, "ggatg");
    return record;
}

// Every cut as the library gives it, the typed site's at its start.
std::vector<MapCut> ExpectedCuts(const std::vector<Enzyme>& enzymes, const std::string& record,
                                 bool circular) {
    std::vector<std::string> sites;
    for (const Enzyme& enzyme : enzymes) sites.push_back(enzyme.site);
    const SiteScanner scanner(sites);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
    std::vector<MapCut> cuts;
    for (const SiteHit& hit : scanner.ScanRecord({bytes, record.size()}, circular)) {
        const Enzyme& enzyme = enzymes[hit.site];
        const int e = static_cast<int>(hit.site);
        if (enzyme.cutCount == 0) {
            // Coordinates on a circle run from 1 to the length, so a site starting at 0 is cut at
            // the length, which is the origin.
            cuts.push_back({circular && hit.start == 0 ? record.size() : hit.start, e});
            continue;
        }
        const HitCuts hitCuts = CutsOfHit(enzyme, enzyme.site.size(), hit, record.size(), circular);
        for (int i = 0; i < hitCuts.count; ++i)
            cuts.push_back(
                {static_cast<std::uint64_t>(hitCuts.cuts[static_cast<std::size_t>(i)].top), e});
    }
    // A fixed order, by position and then by enzyme, lets two lists be compared entry by entry.
    std::sort(cuts.begin(), cuts.end(), [](const MapCut& a, const MapCut& b) {
        return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
    });
    return cuts;
}

TEST(MapCutStream, GivesEveryCutInTheBuildersOrderWhateverTheBlocks) {
    const std::vector<Enzyme> enzymes = Chosen();
    std::vector<MapEnzyme> names;
    for (const Enzyme& enzyme : enzymes) names.push_back({enzyme.name});
    // Past one scan block (1 MiB), so that bytes are carried between scans.
    const std::string record = RandomRecord(2'500'000, 7);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());
    for (bool circular : {false, true}) {
        const std::vector<MapCut> expected = ExpectedCuts(enzymes, record, circular);
        // Guards against a pass that proves nothing because hardly any cuts were found.
        ASSERT_GT(expected.size(), 1000u);
        const MapPicture wanted = LayoutMap(record.size(), circular, names, expected, 80);
        // Three pieces of at most 1 MiB, then 39 of an odd size that lines up with no power of
        // two, then the whole record in one call.
        for (std::size_t piece : {std::size_t{1} << 20, std::size_t{65537}, record.size()}) {
            MapLayoutBuilder builder(record.size(), circular, names, 80);
            std::vector<MapCut> got;
            MapCutStream stream(enzymes, record.size(), circular, [&](std::uint64_t p, int e) {
                builder.AddCut(p, e);  // throws when out of the builder's order
                got.push_back({p, e});
            });
            for (std::size_t at = 0; at < record.size(); at += piece)
                stream.Add({bytes + at, std::min(piece, record.size() - at)});
            stream.Finish();
            // On a circle the stream may begin at any position and go round once, so its order can
            // differ from the expected one without being wrong; the builder has already checked
            // the order itself.
            std::sort(got.begin(), got.end(), [](const MapCut& a, const MapCut& b) {
                return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
            });
            ASSERT_EQ(got.size(), expected.size()) << circular << " " << piece;
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].position, expected[i].position) << i;
                ASSERT_EQ(got[i].enzyme, expected[i].enzyme) << i;
            }
            const MapPicture picture = builder.Finish();
            EXPECT_EQ(picture.table, wanted.table);
            // Must stop the test on a mismatch, as the loop below indexes both lists.
            ASSERT_EQ(picture.rows.size(), wanted.rows.size());
            for (std::size_t r = 0; r < picture.rows.size(); ++r)
                EXPECT_EQ(picture.rows[r].text, wanted.rows[r].text);
        }
    }
}

TEST(MapCutStream, SmallAndEmptyRecords) {
    const std::vector<Enzyme> enzymes = Chosen();
    // The last record holds one gaattc on a line and, on a circle, a second that starts with its
    // final "ga" and goes on with its leading "attc".
    for (const std::string record : {"", "g", "gaattc", "attcgaattcga"}) {
        for (bool circular : {false, true}) {
            std::vector<MapCut> got;
            MapCutStream stream(enzymes, record.size(), circular, [&](std::uint64_t p, int e) {
                got.push_back({p, e});
            });
            stream.Add({reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
            stream.Finish();
            // An empty record must give no cuts, so the reference scan is not asked.
            const std::vector<MapCut> expected =
                record.empty() ? std::vector<MapCut>{} : ExpectedCuts(enzymes, record, circular);
            ASSERT_EQ(got.size(), expected.size()) << record << " " << circular;
        }
    }
}

}  // namespace
}  // namespace kq::restriction
