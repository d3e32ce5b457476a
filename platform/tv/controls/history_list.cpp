/*
 * Holds 256 in-memory lists of texts, one for each value an 8-bit id can take, so every id is a
 * valid index and needs no range check.
 */
#include "tv/controls/history_list.h"

#include <algorithm>
#include <array>
#include <deque>

namespace tv {

namespace {

std::array<std::deque<std::string>, 256>& Lists() {
    // Built on the first call, so it exists even for code that runs while other statics are being
    // constructed.
    static std::array<std::deque<std::string>, 256> lists;
    return lists;
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view text) {
    if (text.empty())
        return;
    auto& list = Lists()[id];
    auto it = std::find(list.begin(), list.end(), text);
    if (it != list.end())
        list.erase(it);
    list.emplace_front(text);
    while (list.size() > kMaxHistoryEntries) list.pop_back();
}

std::size_t HistoryCount(std::uint8_t id) {
    return Lists()[id].size();
}

std::string HistoryStr(std::uint8_t id, std::size_t index) {
    const auto& list = Lists()[id];
    return index < list.size() ? list[index] : std::string();
}

void ClearHistory() {
    for (auto& list : Lists()) list.clear();
}

}  // namespace tv
