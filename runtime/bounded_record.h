#pragma once
// The records kept of what happened (sounds played, vibrator calls, adverts
// asked for) for tests and on-screen cues: only the latest so many, so that
// a long session keeps nothing per event.

#include <cstddef>
#include <utility>

namespace ka {

/// Appends `item` to `list` (a vector or deque), dropping the oldest
/// entries beyond `kept`. A vector takes its whole size at the first append
/// (one more than `kept`, for the moment before the oldest goes), so that it
/// never doubles past the bound and a long run's heap does not step later.
template <class List, class Item> void AppendBounded(List& list, Item&& item, std::size_t kept) {
    if constexpr (requires { list.reserve(kept); })
        if (list.capacity() < kept + 1) list.reserve(kept + 1);
    list.push_back(std::forward<Item>(item));
    if (list.size() > kept)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kept));
}

} // namespace ka
