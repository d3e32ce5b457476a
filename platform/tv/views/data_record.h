#pragma once
// A dialog's data record, exchanged with SetData and GetData.
//
// The record is the list of the values of the views that carry data, in the
// order the views were inserted: a check-box or radio-button cluster gives a
// 16-bit word, an input line its text, a list box its selection. Each view
// reads and writes values of its own type only; a value of another type, or a
// record that ends early, is a TDataError (never a silent byte copy).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tv {

using TDataValue = std::variant<std::uint16_t, std::uint32_t, std::string>;
using TDataRecord = std::vector<TDataValue>;

class TDataError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Reads a record field by field (SetData).
class TDataReader {
  public:
    explicit TDataReader(const TDataRecord& record) : record_(record) {}
    // The next value as T; throws TDataError when there is none or it holds
    // another type.
    template <class T>
    const T& Next() {
        if (pos_ >= record_.size())
            throw TDataError("data record too short");
        const T* v = std::get_if<T>(&record_[pos_]);
        if (v == nullptr)
            throw TDataError("data record field of another type");
        ++pos_;
        return *v;
    }
    std::size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= record_.size(); }

  private:
    const TDataRecord& record_;
    std::size_t pos_ = 0;
};

}  // namespace tv
