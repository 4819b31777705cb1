#pragma once
// The components one update pass calls, in the order they woke, packed so
// that the pass reads nothing for the components that have nothing to do.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace ka {

class Component;

/// Members are kept sorted by their wake order. A member that leaves during
/// a frame leaves a hole (its order kept, so it can come back in place);
/// holes go at the end of the frame. A member that joins while the pass
/// runs is called in the same pass if it comes after the one being called,
/// as it would be in a walk over every component. Main thread only.
class PassList {
public:
    struct Entry {
        Component* component; // null: a hole
        std::size_t order;    // the component's place in the wake order
    };

    void Insert(Component& c, std::size_t order) {
        auto it = Find(order);
        if (it != m_entries.end() && it->order == order) {
            it->component = &c; // back into its own hole
            return;
        }
        m_entries.insert(it, {&c, order});
        m_moved = m_walking;
    }
    void Remove(std::size_t order) {
        auto it = Find(order);
        if (it != m_entries.end() && it->order == order && it->component) {
            it->component = nullptr;
            m_holes = true;
        }
    }
    /// Drops the holes; with `renumber`, takes each member's order afresh
    /// from `orderOf` (the wake order was compacted).
    template <class OrderOf> void Compact(bool renumber, OrderOf orderOf) {
        if (m_holes) std::erase_if(m_entries, [](const Entry& e) { return !e.component; });
        m_holes = false;
        if (renumber)
            for (Entry& e : m_entries)
                e.order = orderOf(*e.component);
    }
    bool Empty() const { return m_entries.empty(); }

    /// Calls `f` on each member in order, including those that join during
    /// the walk after the one being called.
    template <class F> void ForEach(F&& f) {
        m_walking = true;
        const Entry* e = m_entries.data();
        const Entry* end = e + m_entries.size();
        for (; e != end; ++e) {
            Component* c = e->component;
            if (!c) continue;
            const std::size_t order = e->order;
            f(*c);
            // A join moved the entries: find the one just called again.
            if (m_moved) [[unlikely]] {
                m_moved = false;
                auto at = Find(order);
                assert(at != m_entries.end() && at->order == order);
                e = &*at;
                end = m_entries.data() + m_entries.size();
            }
        }
        m_walking = false;
    }

private:
    std::vector<Entry>::iterator Find(std::size_t order) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), order,
                                [](const Entry& e, std::size_t o) { return e.order < o; });
    }
    std::vector<Entry> m_entries;
    bool m_walking = false; // ForEach is under way
    bool m_moved = false;   // a join during a call of the walk moved the entries
    bool m_holes = false;
};

} // namespace ka
