#pragma once
// The six punch types by number (0 boxer, 1 Spider-Man, 2 Iron Man, 3 Groot,
// 4 Hulk, 5 archery) and the lists that hold one entry per type. Content
// checks each such list's length once when it is loaded (CheckPerPunch from a
// component's CheckFields), and the player data turns a stored number that is
// no type into kNoPunch, so code indexing a list with PerPunch needs no guard
// of its own; a wrong index there is a programming fault and asserts.

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

inline constexpr int kPunchTypeCount = 6;
/// No punch chosen: what a stored number outside the types reads as.
inline constexpr int kNoPunch = -1;

constexpr bool IsPunchType(int no) {
    return no >= 0 && no < kPunchTypeCount;
}

/// The entry of punch `no` in a list of one entry per punch type.
template <class T> const T& PerPunch(const std::vector<T>& list, int no) {
    assert(IsPunchType(no) && list.size() == static_cast<std::size_t>(kPunchTypeCount));
    return list[static_cast<std::size_t>(no)];
}

/// Appends to `error` what is wrong with a per-punch list's length, if
/// anything, as a load error names a field: `field "PunchSounds": ...`.
template <class T>
void CheckPerPunch(std::string& error, std::string_view field, const std::vector<T>& list) {
    if (list.size() == static_cast<std::size_t>(kPunchTypeCount)) return;
    if (!error.empty()) error += "; ";
    error += "field \"" + std::string(field) + "\": expected " + std::to_string(kPunchTypeCount) +
             " entries, one per punch type, has " + std::to_string(list.size());
}

} // namespace ka
