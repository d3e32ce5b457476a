// The restriction map: the cut stream and the layout on any record, enzymes
// and width. A record of mostly bases, linear or circular, is fed to the
// cut stream in blocks of any size with up to five enzymes of the table
// (some cutting outside their site or on both sides) and a typed site; the
// cuts it hands on must come in the layout's order (the builder throws
// otherwise) and be, as a set, the cuts of the whole-record scan. The map of
// them must keep its rows within the width, one mark in each column with
// cuts and none elsewhere, and fragments that tile the molecule.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "restriction/cuts.h"
#include "restriction/enzyme_table.h"
#include "restriction/map/map_cuts.h"
#include "restriction/map/map_layout.h"

namespace {

using kq::restriction::Enzyme;
using kq::restriction::MapCut;

bool Before(const MapCut& a, const MapCut& b) {
    return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static const char* const kNames[] = {"EcoRI", "FokI",    "BaeI", "AluI", "BglI",
                                         "MboII", "HindIII", "NotI", "BsaI", "AloI"};
    std::vector<Enzyme> enzymes;
    for (int n = in.ConsumeIntegralInRange(0, 5); n > 0; --n)
        if (const Enzyme* e = kq::restriction::FindEnzyme(kNames[in.ConsumeIntegralInRange(0, 9)]))
            enzymes.push_back(*e);
    if (in.ConsumeBool())
        enzymes.push_back(kq::restriction::TypedSiteEnzyme("GANTC"));
    if (enzymes.empty())
        enzymes.push_back(*kq::restriction::FindEnzyme("AluI"));
    const bool circular = in.ConsumeBool();
    const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(10, 250);
    const std::size_t piece = in.ConsumeIntegralInRange<std::size_t>(1, 70000);
    std::string record;
    const std::string letters = "acgtACGTn\r\n";
    for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 3000);
         n > 0 && in.remaining_bytes() > 0; --n)
        record += letters[in.ConsumeIntegralInRange<std::size_t>(0, letters.size() - 1)];
    // Make it long enough to be scanned in several blocks now and then.
    if (in.ConsumeBool() && !record.empty())
        while (record.size() < (1u << 20) + 5000) record += record;

    std::vector<kq::restriction::MapEnzyme> names;
    std::vector<std::string> sites;
    for (const Enzyme& e : enzymes) {
        names.push_back({e.name});
        sites.push_back(e.site);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.data());

    // The model: every hit of the whole record, its cuts placed as the map
    // places them.
    std::vector<MapCut> expected;
    const kq::restriction::SiteScanner scanner(sites);
    for (const kq::restriction::SiteHit& hit :
         scanner.ScanRecord({bytes, record.size()}, circular)) {
        std::int64_t raw[2];
        const int n = kq::restriction::MapRawCuts(enzymes[hit.site], hit, raw);
        for (int i = 0; i < n; ++i)
            if (const auto at = kq::restriction::MapCutOnRecord(enzymes[hit.site], raw[i],
                                                                record.size(), circular))
                expected.push_back({*at, static_cast<int>(hit.site)});
    }
    std::sort(expected.begin(), expected.end(), Before);

    kq::restriction::MapLayoutBuilder builder(record.size(), circular, names, width);
    std::vector<MapCut> got;
    kq::restriction::MapCutStream stream(
        enzymes, record.size(), circular, [&](std::uint64_t p, int e) {
            builder.AddCut(p, e);  // throws, and so crashes the run, when out of order
            got.push_back({p, e});
        });
    for (std::size_t at = 0; at < record.size(); at += piece)
        stream.Add({bytes + at, std::min(piece, record.size() - at)});
    stream.Finish();
    std::sort(got.begin(), got.end(), Before);
    KQ_FUZZ_CHECK(got.size() == expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        KQ_FUZZ_CHECK(got[i].position == expected[i].position &&
                      got[i].enzyme == expected[i].enzyme);

    const kq::restriction::MapPicture picture = builder.Finish();
    for (const kq::restriction::MapRow& row : picture.rows)
        KQ_FUZZ_CHECK(row.text.size() <= width && row.enzyme.size() == row.text.size());
    std::vector<bool> column(width, false);
    for (const MapCut& cut : got)
        column[kq::restriction::MapColumn(cut.position, record.size(), width)] = true;
    const std::string& molecule =
        picture.rows[picture.rows.size() - 3 - (circular ? 1 : 0) - (picture.hiddenLabels ? 1 : 0)]
            .text;
    KQ_FUZZ_CHECK(molecule.size() == width);
    for (std::size_t c = 1; c + 1 < width; ++c) KQ_FUZZ_CHECK((molecule[c] != '-') == column[c]);
    if (picture.fragmentCount == picture.fragments.size()) {
        std::uint64_t total = 0;
        for (const kq::restriction::MapFragment& f : picture.fragments) total += f.length;
        KQ_FUZZ_CHECK(total == record.size());
    }
    return 0;
}
