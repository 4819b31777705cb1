#include "runtime/tween/tween_system.h"

#include "runtime/engine_core.h"

#include <algorithm>

namespace ka {

TweenSystem& TweenSystem::Get() {
    return *EngineCore::Get().tweens;
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) {
        return t->active && !t->TargetLost();
    }));
}

void TweenSystem::AfterUpdate() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    // Callbacks may add tweens (they wait for the next frame) or kill any
    // tween (it is skipped from then on). Finished tweens leave the list at
    // the end of a frame whose walk met one; a tween killed behind the walk
    // is met, and leaves, the next frame.
    const std::size_t count = m_tweens.size();
    bool finished = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A raw pointer: appends may move the handles, never the states.
        TweenState* t = m_tweens[i].get();
        // The states lie apart on the heap; a frame reads the first line of each.
        if (i + 4 < count) __builtin_prefetch(m_tweens[i + 4].get());
        if (t->AdvanceWithinPass(t->unscaled ? unscaledDelta : scaledDelta)) {
            // Its setter may have killed it.
            finished = finished || !t->active;
            continue;
        }
        if (!t->active) {
            finished = true;
            continue;
        }
        if (t->TargetLost()) {
            t->active = false;
            finished = true;
            continue;
        }
        t->Advance(t->unscaled ? unscaledDelta : scaledDelta);
        finished = finished || !t->active;
    }
    if (!finished) return;
    std::erase_if(m_tweens, [](const auto& t) {
        if (t->TargetLost()) t->active = false;
        return !t->active;
    });
}

} // namespace ka
