#pragma once
// The components of the live scenes by the type they were asked for, kept as
// components join and leave, so that a lookup by type reads a short list
// instead of walking every component of every object.

#include "platform/engine.h"

#include <cstddef>
#include <vector>

namespace ka {

/// One list per type asked for (FindObjectsOfType), made on the first
/// question by one walk over the live scenes, then kept: a component joins
/// when it is attached to an object of a live scene (or its object moves
/// into one) and leaves when it is destroyed. Lists hold inactive and
/// disabled components too; the question filters them. Main thread only.
class ComponentIndex {
public:
    /// A component was attached to an object of a live scene.
    void Add(Component& c);
    /// A component is being destroyed, or its object left the live scenes.
    void Remove(Component& c);
    /// Objects moved between scenes: the search order changed.
    void Reordered();
    /// Every component of the live scenes that `accepts` takes, in search
    /// order: active scene before persistent, objects in the order they
    /// entered their scene, components in the order they joined.
    const std::vector<Component*>& Members(std::size_t key, detail::ComponentFilter accepts);
    /// Whether FindObjectsOfType reports `c`: not queued for destruction,
    /// and active in the hierarchy unless inactive ones are asked for.
    static bool Found(const Component& c, bool includeInactive);

private:
    struct Kind {
        detail::ComponentFilter accepts = nullptr; // null: not asked for yet
        std::vector<Component*> members;
        bool unsorted = false;
    };
    void Build(Kind& kind);
    void Sort(Kind& kind);
    std::vector<Kind> m_kinds; // by key
};

} // namespace ka
