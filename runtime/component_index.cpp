/*
 * Keeps one component list per requested type, built on the first request and updated by Add and
 * Remove. Changes that may upset the order only raise a flag, and Members sorts when the list is
 * next read, so a burst of additions costs one sort.
 */
#include "runtime/component_index.h"

#include "runtime/engine_core.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace ka {

void ComponentIndex::Add(Component& c) {
    for (Kind& kind : m_kinds) {
        // Types not asked for yet are skipped, since their first request walks the live scenes
        // anyway.
        if (!kind.accepts || !kind.accepts(c)) continue;
        kind.members.push_back(&c);
        kind.unsorted = true;
    }
}

void ComponentIndex::Remove(Component& c) {
    // The filter must answer as it did in Add, or a dangling pointer stays listed. Erasing keeps
    // the order, so no re-sort is needed.
    for (Kind& kind : m_kinds)
        if (kind.accepts && kind.accepts(c)) std::erase(kind.members, &c);
}

void ComponentIndex::Reordered() {
    for (Kind& kind : m_kinds)
        kind.unsorted = true;
}

const std::vector<Component*>& ComponentIndex::Members(std::size_t key,
                                                       detail::ComponentFilter accepts) {
    // Key 5 on an empty index makes six entries, with 0 to 4 left unasked. Growth can move the
    // lists, so a returned reference may not outlive a request for a new type.
    if (key >= m_kinds.size()) m_kinds.resize(key + 1);
    Kind& kind = m_kinds[key];
    if (!kind.accepts) {
        kind.accepts = accepts;
        Build(kind);
    }
    if (kind.unsorted) Sort(kind);
    return kind.members;
}

void ComponentIndex::Build(Kind& kind) {
    for (Scene* s : LiveScenes())
        for (const auto& go : s->Objects())
            for (const auto& c : go->Components())
                if (kind.accepts(*c)) kind.members.push_back(c.get());
    // Relies on the walk itself following search order.
    kind.unsorted = false;
}

void ComponentIndex::Sort(Kind& kind) {
    const Scene* active = EngineCore::Get().activeScene.get();
    auto order = [active](const Component* c) {
        const GameObject& go = *c->m_owner;
        // An active-scene object with sequence 9 sorts before a persistent one with sequence 2, as
        // (0, 9) is below (1, 2).
        return std::make_tuple(go.m_scene == active ? 0 : 1, go.m_sceneSeq, c->m_attachSeq);
    };
    // Mostly a component joined at the end of the order already.
    auto before = [&](const Component* a, const Component* b) { return order(a) < order(b); };
    if (!std::is_sorted(kind.members.begin(), kind.members.end(), before))
        std::sort(kind.members.begin(), kind.members.end(), before);
    kind.unsorted = false;
}

bool ComponentIndex::Found(const Component& c, bool includeInactive) {
    return !c.m_destroyQueued && (includeInactive || c.m_owner->ActiveInHierarchy());
}

namespace detail {

std::size_t NewComponentKindKey() {
    static std::atomic<std::size_t> next{0};
    // Relaxed order suffices because keys need only be unique; counting from 0 keeps them usable
    // as vector indices.
    return next.fetch_add(1, std::memory_order_relaxed);
}

const std::vector<Component*>& LiveComponents(std::size_t key, ComponentFilter accepts) {
    KA_ASSERT_MAIN_THREAD();
    return EngineCore::Get().componentIndex.Members(key, accepts);
}

bool FoundByFind(const Component& c, bool includeInactive) {
    return ComponentIndex::Found(c, includeInactive);
}

} // namespace detail
} // namespace ka
