#pragma once
// History lists by number, held for the whole run and shared by every
// THistory (and every file dialog) that uses the same number: what was typed
// into one box using list 0 is offered by every other box using list 0.
//
// Each list keeps the most recent entry first; adding a text that is already
// there moves it to the front; empty texts are not kept; a list holds at
// most kMaxHistoryEntries texts, the oldest dropping out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::size_t kMaxHistoryEntries = 32;

// Adds `text` to the front of list `id`, as described above.
void HistoryAdd(std::uint8_t id, std::string_view text);
// The number of texts in list `id`.
std::size_t HistoryCount(std::uint8_t id);
// Text `index` of list `id` (0 = most recent); "" past the end.
std::string HistoryStr(std::uint8_t id, std::size_t index);
// Empties every list (a new run; tests).
void ClearHistory();

}  // namespace tv
