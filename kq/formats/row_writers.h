/*
 * Declares three writers that each own their columns and borrow the Output, which must outlive
 * them. FormatRow is const and appends to the caller's string, while Put and Finish are the steps
 * that may write.
 */
#pragma once
// The writers of table.h, one per format.

#include "kq/formats/table.h"

namespace kq::cli {

class TextWriter final : public RowWriter {
  public:
    TextWriter(std::vector<Column> columns, Output& output);
    void FormatRow(std::span<const Cell> cells, std::string& out) const override;
    void Put(std::string_view formatted) override;
    void Finish() override;

  private:
    std::vector<Column> columns_;
    Output& output_;
};

class TsvWriter final : public RowWriter {
  public:
    TsvWriter(std::vector<Column> columns, Output& output, bool headerLine);
    void FormatRow(std::span<const Cell> cells, std::string& out) const override;
    void Put(std::string_view formatted) override;
    void Finish() override;

  private:
    std::vector<Column> columns_;
    Output& output_;
};

class JsonWriter final : public RowWriter {
  public:
    JsonWriter(std::vector<Column> columns, Output& output);
    void FormatRow(std::span<const Cell> cells, std::string& out) const override;
    void Put(std::string_view formatted) override;
    void Finish() override;

  private:
    std::vector<Column> columns_;
    Output& output_;
    // Set by the first non-empty Put and read again by Finish; it has no lock, so Put calls must
    // not overlap.
    bool any_ = false;
};

}  // namespace kq::cli
