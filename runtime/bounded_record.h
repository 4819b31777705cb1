#pragma once
// The records kept of what happened (sounds played, vibrator calls, adverts
// asked for) for tests and on-screen cues: only the latest so many, so that
// a long session keeps nothing per event.

#include <cstddef>
#include <utility>

namespace ka {

/// Appends `item` to `list` (a vector or deque), dropping the oldest
/// entries beyond `kept`.
template <class List, class Item> void AppendBounded(List& list, Item&& item, std::size_t kept) {
    list.push_back(std::forward<Item>(item));
    if (list.size() > kept)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kept));
}

} // namespace ka
