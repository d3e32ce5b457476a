// kq translate: the protein of each record in the reading frames asked for,
// under any NCBI genetic code, as FASTA; or, with --report, the engine's
// amino acid figures for each record and frame.
//
// Frames +1, +2, +3 read the record from its first, second and third base;
// -1, -2, -3 read the reverse complement from the record's last, second last
// and third last base (as NCBI and Biopython number them; EMBOSS transeq
// with -alternative). Each block is translated in every frame needed on a
// worker (the 2 bytes carried from the block before complete the triplets
// that cross into it); the reverse frames are known only once the record's
// length is, so a block gives all three and the record's end picks them.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "dos/posix_io.h"
#include "kq/command.h"
#include "kq/errors.h"
#include "kq/formats/table.h"
#include "kq/output.h"
#include "kq/run_inputs.h"
#include "kq/translation/codon_lookup.h"
#include "kq/translation/frame_store.h"
#include "shared/protein_tables.h"

namespace kq::cli {

namespace {

constexpr OptionSpec kOptions[] = {
    {"frame", 0, "LIST", "the frames to translate, comma-separated:\n"
                         "1 2 3 -1 -2 -3 (default 1)"},
    {"frames", 0, "N", "1 (frame 1), 3 (frames 1 to 3) or 6 (all)"},
    {"table", 0, "N", "the NCBI genetic code (default 1, standard)"},
    {"template", 0, "", "read the file as the template strand, as\n"
                        "the engine does: each triplet complemented\n"
                        "base by base (cga is Ala)"},
    {"to-stop", 0, "", "end each protein at its first stop"},
    {"report", 0, "", "instead of the proteins, the figures of\n"
                      "the engine's amino acid report for each\n"
                      "record and frame, in --format"},
    {"width", 0, "N", "residues per FASTA line (default 60;\n"
                      "0: one line)"},
};

using Histogram = std::array<std::uint64_t, 128>;

void Count(std::string_view text, Histogram& counts) {
    for (const char ch : text) ++counts[static_cast<unsigned char>(ch) & 127];
}

void Add(Histogram& to, const Histogram& from) {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] += from[i];
}

// A block's residue counts for --report, by phase, counted on its worker.
struct BlockCounts {
    std::array<Histogram, 3> forward{};        // every residue
    std::array<Histogram, 3> forwardFirst{};   // those before the first stop
    std::array<bool, 3> forwardStop{};         // a stop is among them
    std::array<Histogram, 3> reverse{};        // every residue
    std::array<Histogram, 3> reverseLast{};    // those after the last stop
    std::array<bool, 3> reverseStop{};
};

struct Proteins final : BlockResult {
    std::array<std::string, 3> forward;  // by phase: triplets starting at positions = phase (mod 3)
    std::array<std::string, 3> reverse;  // the same triplets' reverse readings, last triplet first
    bool spilled = false;                // the held frames went to the record's files (LongRecordFiles)
    std::string whole;                   // a whole record's FASTA, every frame, when the block holds it all
    bool isWhole = false;
    std::unique_ptr<BlockCounts> counts;  // --report
};

// The files of a long record's held frames, written by the workers at the
// place each residue has in its frame: a forward frame as its FASTA lines
// (residue i at i + i / width), a reverse frame one byte a residue in the
// order of the triplets (the record's end is written first, so it is read
// back from its end). Unnamed files in $TMPDIR (else /tmp).
class LongRecordFiles {
  public:
    LongRecordFiles() { fds_.fill(-1); }
    ~LongRecordFiles() {
        for (const int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    LongRecordFiles(const LongRecordFiles&) = delete;
    LongRecordFiles& operator=(const LongRecordFiles&) = delete;

    // File 0..2: forward phases, 3..5: reverse phases.
    int Get(std::size_t which) {
        std::lock_guard lock(mutex_);
        if (fds_[which] < 0) {
            const char* folder = std::getenv("TMPDIR");
            std::string path =
                std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kq-XXXXXX";
            fds_[which] = ::mkstemp(path.data());
            if (fds_[which] < 0)
                throw Failure("temporary file: cannot make one: " + std::string(std::strerror(errno)));
            ::unlink(path.c_str());
        }
        return fds_[which];
    }
    static void WriteAt(int fd, std::string_view text, std::uint64_t offset) {
        if (!text.empty() &&
            ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(text.size()))
            throw Failure("temporary file: write failed: " + std::string(std::strerror(errno)));
    }

  private:
    std::mutex mutex_;
    std::array<int, 6> fds_;
};

// The long records in hand, by record number (records of one input are
// numbered from 1; inputs run one after another).
class LongRecords {
  public:
    std::shared_ptr<LongRecordFiles> Get(std::uint64_t record) {
        std::lock_guard lock(mutex_);
        auto& files = files_[record];
        if (files == nullptr)
            files = std::make_shared<LongRecordFiles>();
        return files;
    }
    std::shared_ptr<LongRecordFiles> Take(std::uint64_t record) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(record);
        if (it == files_.end())
            return nullptr;
        auto files = std::move(it->second);
        files_.erase(it);
        return files;
    }

  private:
    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<LongRecordFiles>> files_;
};

// A record's blocks from this offset on write their held frames to files.
constexpr std::uint64_t kLongRecord = 1u << 20;


std::string FrameLabel(int frame) {
    return (frame > 0 ? "+" : "") + std::to_string(frame);
}

// FASTA sequence lines of a fixed width.
class FastaLines {
  public:
    FastaLines(Output& output, std::size_t width) : output_(output), width_(width) {}

    void Header(const std::string& text) {
        output_.Write(text);
        column_ = 0;
    }
    void Add(std::string_view text) {
        if (width_ == 0) {
            output_.Write(text);
            column_ += text.size();
            return;
        }
        // Cut into lines in a buffer of our own: one write per piece.
        lines_.clear();
        lines_.reserve(text.size() + text.size() / width_ + 1);
        while (!text.empty()) {
            const std::size_t n = std::min(width_ - column_, text.size());
            lines_.append(text.substr(0, n));
            text.remove_prefix(n);
            column_ += n;
            if (column_ == width_) {
                lines_.push_back('\n');
                column_ = 0;
            }
        }
        output_.Write(lines_);
    }
    // The same for `text` read from its end to its start.
    void AddReversed(std::string_view text) {
        if (width_ == 0) {
            lines_.assign(text.rbegin(), text.rend());
            output_.Write(lines_);
            column_ += text.size();
            return;
        }
        lines_.resize(text.size() + text.size() / width_ + 1);
        char* o = lines_.data();
        const char* p = text.data() + text.size();
        std::size_t left = text.size();
        while (left > 0) {
            const std::size_t n = std::min(width_ - column_, left);
            for (std::size_t i = 0; i < n; ++i) *o++ = *--p;
            left -= n;
            column_ += n;
            if (column_ == width_) {
                *o++ = '\n';
                column_ = 0;
            }
        }
        output_.Write(std::string_view(lines_.data(), static_cast<std::size_t>(o - lines_.data())));
    }
    // Text already cut into lines at this width (the forward frames, cut on
    // the workers): written as it is, the column followed.
    void AddWrapped(std::string_view text) {
        output_.Write(text);
        const std::size_t lineEnd = text.rfind('\n');
        column_ = lineEnd == std::string_view::npos ? column_ + text.size() : text.size() - lineEnd - 1;
    }
    // Lines were written past this object; the last one has `column` residues.
    void Wrote(std::size_t column) { column_ = column; }
    std::size_t Column() const { return column_; }
    void End() {
        if (column_ > 0)
            output_.Write("\n");
        column_ = 0;
    }

  private:
    Output& output_;
    std::size_t width_;
    std::size_t column_ = 0;
    std::string lines_;
};

struct Settings {
    std::vector<int> frames;
    const GeneticCode* code = nullptr;
    bool templateStrand = false;
    bool toStop = false;
    bool report = false;
    std::size_t width = 60;
};

class TranslateJob final : public PipelineJob {
  public:
    TranslateJob(const Settings& settings, Output& output, RowWriter* rows, unsigned threads)
        : settings_(settings), lookup_(*settings.code, settings.templateStrand), output_(output), rows_(rows),
          lines_(output, settings.width), threads_(threads) {
        for (const int frame : settings.frames) {
            if (frame > 0)
                forwardNeeded_[static_cast<std::size_t>(frame - 1)] = true;
            else
                reverseNeeded_ = true;
        }
        if (!settings.report && settings.frames.front() > 0)
            streamed_ = settings.frames.front();
        spillAllowed_ = !settings.report && !settings.toStop;
    }

    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        auto proteins = std::make_unique<Proteins>();
        const std::size_t size = block.bytes.size();
        if (size < 3)
            return proteins;
        thread_local std::vector<std::uint16_t> codes;
        codes.resize(size - 2);
        lookup_.Codes(block.bytes.data(), size, codes.data());
        if (block.whole && !settings_.report) {
            WholeRecord(block.record, codes.data(), size, proteins->whole);
            proteins->isWhole = true;
            return proteins;
        }
        const std::uint64_t end = block.start + size;
        // Triplets whose last byte is one of the block's own.
        const std::uint64_t from = block.OwnStart() - std::min<std::uint64_t>(block.carried, 2);
        const bool spill = spillAllowed_ && block.OwnStart() >= kLongRecord;
        std::shared_ptr<LongRecordFiles> files;
        if (spill) {
            files = longRecords_.Get(block.record.number);
            proteins->spilled = true;
        }
        for (std::size_t phase = 0; phase < 3; ++phase) {
            if (!forwardNeeded_[phase] && !reverseNeeded_)
                continue;
            const std::uint64_t first = from + (phase + 3 - from % 3) % 3;
            if (first + 3 > end)
                continue;
            const std::size_t count = static_cast<std::size_t>((end - first) / 3);
            const std::uint16_t* at = codes.data() + (first - block.start);
            const std::uint64_t index = (first - phase) / 3;
            const bool held = static_cast<int>(phase) + 1 != streamed_;
            if (forwardNeeded_[phase]) {
                ForwardLines(at, count, index, proteins->forward[phase]);
                if (spill && held) {
                    const std::size_t width = settings_.width;
                    LongRecordFiles::WriteAt(files->Get(phase), proteins->forward[phase],
                                             width == 0 ? index : index + index / width);
                    proteins->forward[phase].clear();
                }
            }
            if (reverseNeeded_) {
                std::string& out = proteins->reverse[phase];
                out.resize(count);
                if (spill) {
                    for (std::size_t i = 0; i < count; ++i) out[i] = lookup_.ReverseOf(at[3 * i]);
                    LongRecordFiles::WriteAt(files->Get(3 + phase), out, index);
                    out.clear();
                } else {
                    for (std::size_t i = 0; i < count; ++i) out[i] = lookup_.ReverseOf(at[3 * (count - 1 - i)]);
                }
            }
            if (settings_.report) {
                if (proteins->counts == nullptr)
                    proteins->counts = std::make_unique<BlockCounts>();
                BlockCounts& counts = *proteins->counts;
                if (forwardNeeded_[phase]) {
                    const std::string_view text = proteins->forward[phase];
                    Count(text, counts.forward[phase]);
                    const std::size_t stop = text.find('*');
                    counts.forwardStop[phase] = stop != std::string_view::npos;
                    Count(text.substr(0, stop), counts.forwardFirst[phase]);
                    proteins->forward[phase].clear();
                }
                if (reverseNeeded_) {
                    // The reverse reading runs from the block's end: what
                    // comes before its first stop follows the last one.
                    const std::string_view text = proteins->reverse[phase];
                    Count(text, counts.reverse[phase]);
                    const std::size_t stop = text.find('*');
                    counts.reverseStop[phase] = stop != std::string_view::npos;
                    Count(text.substr(0, stop), counts.reverseLast[phase]);
                    proteins->reverse[phase].clear();
                }
            }
        }
        return proteins;
    }

    void BeginRecord(const input::Record&) override {
        for (std::size_t p = 0; p < 3; ++p) {
            forwardStore_[p].Clear();
            reverseStore_[p].Clear();
            forwardStopped_[p] = false;
            forwardCounts_[p] = {};
            reverseCounts_[p] = {};
        }
        spilledFrom_ = 0;
        recordWritten_ = false;
        headerWritten_ = false;
    }

    void Reduce(const Block& block, BlockResult* result) override {
        auto& proteins = static_cast<Proteins&>(*result);
        if (proteins.isWhole) {
            output_.Write(proteins.whole);
            recordWritten_ = true;
            return;
        }
        if (streamed_ != 0 && !headerWritten_) {
            lines_.Header(HeaderOf(block.record, streamed_));
            headerWritten_ = true;
        }
        if (proteins.spilled && spilledFrom_ == 0)
            spilledFrom_ = block.OwnStart();
        if (settings_.report) {
            if (proteins.counts != nullptr)
                AddCounts(*proteins.counts);
            return;
        }
        for (std::size_t p = 0; p < 3; ++p) {
            if (forwardNeeded_[p] && !forwardStopped_[p]) {
                std::string_view text = proteins.forward[p];
                if (settings_.toStop) {
                    if (const std::size_t stop = text.find('*'); stop != std::string_view::npos) {
                        text = text.substr(0, stop);
                        forwardStopped_[p] = true;
                    }
                }
                if (static_cast<int>(p) + 1 == streamed_) {
                    lines_.AddWrapped(text);
                } else if (!proteins.spilled) {
                    forwardStore_[p].Append(text);
                }
            }
            if (reverseNeeded_ && !proteins.spilled)
                reverseStore_[p].Append(proteins.reverse[p]);
        }
    }

    void EndRecord(const input::Record& record, const RecordEnd& end) override {
        if (recordWritten_)
            return;
        if (streamed_ != 0) {
            if (!headerWritten_)
                lines_.Header(HeaderOf(record, streamed_));
            lines_.End();
        }
        const std::shared_ptr<LongRecordFiles> files = longRecords_.Take(record.number);
        for (const int frame : settings_.frames) {
            if (frame == streamed_)
                continue;
            const std::size_t phase = PhaseOf(frame, end.length);
            if (settings_.report) {
                WriteReport(record, frame, frame > 0 ? forwardCounts_[phase] : reverseCounts_[phase]);
                continue;
            }
            lines_.Header(HeaderOf(record, frame));
            const bool toStop = settings_.toStop;
            if (files != nullptr) {
                WriteLongFrame(*files, frame, phase, end.length);
            } else if (frame > 0) {
                forwardStore_[phase].Visit(false, [&](std::string_view text) {
                    lines_.AddWrapped(text);
                    return true;
                });
            } else {
                reverseStore_[phase].Visit(true, [&](std::string_view text) {
                    const std::size_t stop = toStop ? text.find('*') : std::string_view::npos;
                    lines_.Add(text.substr(0, stop));
                    return stop == std::string_view::npos;
                });
            }
            lines_.End();
        }
    }

  private:
    void AddCounts(const BlockCounts& counts) {
        for (std::size_t p = 0; p < 3; ++p) {
            if (forwardNeeded_[p] && !forwardStopped_[p]) {
                if (settings_.toStop && counts.forwardStop[p]) {
                    Add(forwardCounts_[p], counts.forwardFirst[p]);
                    forwardStopped_[p] = true;
                } else {
                    Add(forwardCounts_[p], counts.forward[p]);
                }
            }
            if (reverseNeeded_) {
                if (settings_.toStop && counts.reverseStop[p]) {
                    // The protein read from the record's end stops at the
                    // stop nearest that end: only what follows it counts.
                    reverseCounts_[p] = counts.reverseLast[p];
                } else {
                    Add(reverseCounts_[p], counts.reverse[p]);
                }
            }
        }
    }

    // Every frame of a record the block holds whole, as FASTA: residue i of
    // a frame is triplet code phase + 3 i (forward) or the reverse reading
    // of the frame's triplets from the last (reverse).
    void WholeRecord(const input::Record& record, const std::uint16_t* codes, std::size_t length,
                     std::string& out) const {
        const std::size_t width = settings_.width;
        std::string residues;
        for (const int frame : settings_.frames) {
            out += HeaderOf(record, frame);
            const std::size_t phase = PhaseOf(frame, length);
            const std::size_t count = length >= phase + 3 ? (length - phase) / 3 : 0;
            residues.resize(count);
            if (frame > 0) {
                for (std::size_t i = 0; i < count; ++i) residues[i] = lookup_.ForwardOf(codes[phase + 3 * i]);
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    residues[i] = lookup_.ReverseOf(codes[phase + 3 * (count - 1 - i)]);
            }
            std::string_view text = residues;
            if (settings_.toStop)
                text = text.substr(0, text.find('*'));
            if (width == 0) {
                out.append(text);
                if (!text.empty())
                    out.push_back('\n');
                continue;
            }
            for (std::size_t at = 0; at < text.size(); at += width) {
                out.append(text.substr(at, width));
                out.push_back('\n');
            }
        }
    }

    // A held frame of a long record: the residues of the blocks before
    // spilledFrom_ from the frame's store, the rest from its file.
    void WriteLongFrame(LongRecordFiles& files, int frame, std::size_t phase, std::uint64_t length) {
        const std::uint64_t total = length >= phase ? (length - phase) / 3 : 0;
        const std::uint64_t held = spilledFrom_ >= phase ? (spilledFrom_ - phase) / 3 : 0;
        const std::size_t width = settings_.width;
        const auto place = [width](std::uint64_t i) { return width == 0 ? i : i + i / width; };
        if (frame > 0) {
            forwardStore_[phase].Visit(false, [&](std::string_view text) {
                lines_.AddWrapped(text);
                return true;
            });
            // The file holds the rest as its lines already.
            output_.CopyFrom(files.Get(phase), place(held), place(total) - place(held));
            lines_.Wrote(width == 0 ? lines_.Column() + static_cast<std::size_t>(total - held)
                                    : static_cast<std::size_t>(total % width));
            return;
        }
        // Read back from the end in segments, turned and cut into lines on
        // the job's threads, written in order.
        const int fd = files.Get(3 + phase);
        constexpr std::uint64_t kSegment = 256u << 10;
        const unsigned threads = std::max(1u, threads_);
        std::vector<std::string> formatted(threads);
        std::uint64_t to = total;
        while (to > held) {
            std::vector<std::pair<std::uint64_t, std::uint64_t>> segments;  // [from, to) of residues
            for (unsigned t = 0; t < threads && to > held; ++t) {
                const std::uint64_t from = to - std::min<std::uint64_t>(to - held, kSegment);
                segments.emplace_back(from, to);
                to = from;
            }
            // The first residue of a segment is residue total - to of the frame.
            auto format = [&](std::size_t k) {
                const auto [from, end] = segments[k];
                std::string raw(static_cast<std::size_t>(end - from), '\0');
                ReadBack(fd, raw, from);
                const std::size_t column = width == 0 ? 0 : static_cast<std::size_t>((total - end) % width);
                ReverseLines(raw, width, column, formatted[k]);
            };
            std::vector<std::thread> helpers;
            std::exception_ptr error;
            for (std::size_t k = 1; k < segments.size(); ++k)
                helpers.emplace_back([&, k] {
                    try {
                        format(k);
                    } catch (...) {
                        error = std::current_exception();
                    }
                });
            try {
                format(0);
            } catch (...) {
                error = std::current_exception();
            }
            for (auto& helper : helpers) helper.join();
            if (error != nullptr)
                std::rethrow_exception(error);
            for (std::size_t k = 0; k < segments.size(); ++k) output_.Write(formatted[k]);
        }
        lines_.Wrote(width == 0 ? lines_.Column() + static_cast<std::size_t>(total - held)
                                : static_cast<std::size_t>((total - held) % width));
        reverseStore_[phase].Visit(true, [&](std::string_view text) {
            lines_.Add(text);
            return true;
        });
    }

    // `raw` from its end to its start, cut into lines of `width` (0: none),
    // the first line already holding `column` residues.
    static void ReverseLines(const std::string& raw, std::size_t width, std::size_t column, std::string& out) {
        out.resize(raw.size() + (width == 0 ? 0 : raw.size() / width + 1));
        char* o = out.data();
        const char* p = raw.data() + raw.size();
        std::size_t left = raw.size();
        while (left > 0) {
            const std::size_t n = width == 0 ? left : std::min(width - column, left);
            for (std::size_t i = 0; i < n; ++i) *o++ = *--p;
            left -= n;
            column += n;
            if (width != 0 && column == width) {
                *o++ = '\n';
                column = 0;
            }
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
    }

    static void ReadBack(int fd, std::string& buffer, std::uint64_t offset) {
        if (kq::dos::posix::PreadFull(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset)) !=
            static_cast<ssize_t>(buffer.size()))
            throw Failure("temporary file: read failed: " + std::string(std::strerror(errno)));
    }

    // The forward reading of `count` triplets (their codes 3 apart), the
    // first of them residue `index` (0-based) of its protein, cut into lines
    // of the FASTA width: a residue's place in its line follows from its
    // index alone, so every block cuts its own lines.
    void ForwardLines(const std::uint16_t* codes, std::size_t count, std::uint64_t index, std::string& out) const {
        const std::size_t width = settings_.report ? 0 : settings_.width;
        out.resize(count + (width == 0 ? 0 : count / width + 1));
        char* o = out.data();
        std::size_t column = width == 0 ? 0 : static_cast<std::size_t>(index % width);
        while (count > 0) {
            const std::size_t n = width == 0 ? count : std::min(width - column, count);
            for (std::size_t i = 0; i < n; ++i) o[i] = lookup_.ForwardOf(codes[3 * i]);
            o += n;
            codes += 3 * n;
            count -= n;
            column += n;
            if (width != 0 && column == width) {
                *o++ = '\n';
                column = 0;
            }
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
    }

    // The phase (first triplet's position mod 3) of a frame in a record of
    // `length` bases: frame -1's first triplet ends at the last base.
    static std::size_t PhaseOf(int frame, std::uint64_t length) {
        if (frame > 0)
            return static_cast<std::size_t>(frame - 1);
        return static_cast<std::size_t>((length + 3 - static_cast<std::uint64_t>(-frame - 1)) % 3);
    }

    std::string HeaderOf(const input::Record& record, int frame) const {
        return ">" + record.id + " frame=" + FrameLabel(frame) + " table=" + std::to_string(settings_.code->number) +
               "\n";
    }

    void WriteReport(const input::Record& record, int frame, const Histogram& counts) {
        std::uint64_t residues = 0;
        for (const auto n : counts) residues += n;
        std::array<std::uint64_t, kq::kResidueEntries + 1> entries{};
        std::int64_t mass = 0;
        for (int entry = 1; entry <= kq::kResidueEntries; ++entry) {
            const kq::Residue& residue = kq::ResidueTable[static_cast<std::size_t>(entry - 1)];
            const char letter = entry == kq::kStopEntry ? '*' : residue.oneLetter[0];
            entries[static_cast<std::size_t>(entry)] = counts[static_cast<unsigned char>(letter)];
            mass += static_cast<std::int64_t>(entries[static_cast<std::size_t>(entry)]) * residue.mass;
        }
        // The engine's estimate: (methionine + cysteine) / 2.
        const std::uint64_t bridges =
            (entries[kq::kMethionineEntry] + entries[kq::kCysteineEntry]) / 2;
        const std::string label = FrameLabel(frame);
        std::vector<Cell> cells{Cell::Of(record.id),
                                Cell::Of(label),
                                Cell::Of(std::int64_t{settings_.code->number}),
                                Cell::Of(residues),
                                Cell::Of(mass),
                                Cell::Of(bridges)};
        for (int entry = 1; entry <= kq::kResidueEntries; ++entry) cells.push_back(Cell::Of(entries[static_cast<std::size_t>(entry)]));
        rows_->Row(cells);
    }

    const Settings& settings_;
    CodonLookup lookup_;
    Output& output_;
    RowWriter* rows_;
    FastaLines lines_;
    std::array<bool, 3> forwardNeeded_{};
    bool reverseNeeded_ = false;
    int streamed_ = 0;  // the frame written as its blocks come, 0 for none
    // Long records' held frames go to files from the workers (not with
    // --to-stop, whose cut the writing thread must see, nor --report).
    bool spillAllowed_ = false;
    mutable LongRecords longRecords_;
    std::uint64_t spilledFrom_ = 0;  // the offset of the record's first block that went to files
    bool recordWritten_ = false;      // a block held the record whole and wrote it
    bool headerWritten_ = false;      // the streamed frame's header is out
    unsigned threads_ = 1;
    std::array<FrameStore, 3> forwardStore_;
    std::array<FrameStore, 3> reverseStore_;
    std::array<bool, 3> forwardStopped_{};
    std::array<Histogram, 3> forwardCounts_{};
    std::array<Histogram, 3> reverseCounts_{};
};

std::vector<Column> ReportColumns() {
    std::vector<Column> columns{{"record", false, 12}, {"frame", true, 5},   {"table", true, 5},
                                {"residues", true, 10}, {"mass", true, 12},  {"bridges", true, 8}};
    for (int entry = 1; entry <= kq::kResidueEntries; ++entry) {
        const auto& residue = kq::ResidueTable[static_cast<std::size_t>(entry - 1)];
        columns.push_back({entry == kq::kStopEntry ? std::string_view("stop") : residue.threeLetter, true, 6});
    }
    return columns;
}

Settings ParseSettings(const Invocation& call) {
    Settings settings;
    if (call.Has("frame") && call.Has("frames"))
        throw UsageError("--frame and --frames cannot go together");
    if (call.Has("frames")) {
        const auto n = call.Number("frames", 1, 6, 1);
        if (n != 1 && n != 3 && n != 6)
            throw UsageError("--frames takes 1, 3 or 6, not " + std::to_string(n));
        const int all[] = {1, 2, 3, -1, -2, -3};
        settings.frames.assign(all, all + n);
    } else if (call.Has("frame")) {
        for (const auto& word : call.List("frame")) {
            std::string_view text = word;
            if (!text.empty() && text[0] == '+')
                text.remove_prefix(1);
            const auto frame = static_cast<int>(ParseNumber(text, "--frame", -3, 3));
            if (frame == 0)
                throw UsageError("--frame takes 1, 2, 3, -1, -2 or -3, not 0");
            if (std::find(settings.frames.begin(), settings.frames.end(), frame) == settings.frames.end())
                settings.frames.push_back(frame);
        }
        if (settings.frames.empty())
            throw UsageError("--frame needs at least one frame");
    } else {
        settings.frames = {1};
    }
    const auto table = static_cast<int>(call.Number("table", 1, 99, 1));
    settings.code = FindGeneticCode(table);
    if (settings.code == nullptr) {
        std::string known;
        for (const auto& code : kGeneticCodes) known += (known.empty() ? "" : " ") + std::to_string(code.number);
        throw UsageError("there is no genetic code " + std::to_string(table) + " (the codes are " + known + ")");
    }
    settings.templateStrand = call.Has("template");
    settings.toStop = call.Has("to-stop");
    settings.report = call.Has("report");
    settings.width = static_cast<std::size_t>(call.Number("width", 0, 1 << 20, 60));
    if (!settings.report && call.OutputFormat() != Format::Text)
        throw UsageError("the proteins are written as FASTA; --format is for --report");
    return settings;
}

int Run(const Invocation& call) {
    const Settings settings = ParseSettings(call);
    Output output(call.OutputPath());
    std::unique_ptr<RowWriter> rows;
    if (settings.report)
        rows = MakeRowWriter(call.OutputFormat(), ReportColumns(), output);
    TranslateJob job(settings, output, rows.get(), call.Threads());
    // Blocks of 256 KiB: with every frame a block's proteins are twice its size.
    RunInputs(call, job, 2, 256 * 1024);
    if (rows != nullptr)
        rows->Finish();
    output.Commit();
    return 0;
}

}  // namespace

extern const Command kTranslateCommand;
const Command kTranslateCommand{
    "translate",
    "protein in frames 1 to 6 under any NCBI genetic code, as FASTA",
    "[FILE...]",
    "Translates each record in the frames asked for (--frame 1,-1 or --frames 6)\n"
    "under NCBI genetic code --table N, and writes each protein as FASTA: a\n"
    "header of the record's id, then \"frame=+1 table=1\", then lines of\n"
    "--width residues. Frames 1, 2, 3 begin at the record's first, second and\n"
    "third base; -1, -2, -3 are the reverse complement read from the last,\n"
    "second last and third last base. Stops are \"*\"; a triplet with an\n"
    "ambiguity code is the residue all its readings give (B, Z or J for the\n"
    "usual pairs), else X; a partial triplet at the end is not read.\n"
    "\n"
    "--report writes instead, per record and frame, the figures of the engine's\n"
    "amino acid report: residues (triplets read), the protein's molar mass\n"
    "(g/mol, the sum of its residues' masses), the disulfide bridges\n"
    "((methionine + cysteine) / 2) and the count of each residue and of stops.\n"
    "Columns: record frame table residues mass bridges ala arg ... val stop.\n",
    kOptions,
    kTableFormats,
    Run,
};

}  // namespace kq::cli
