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
    // tween (it is skipped from then on); the list is compacted afterwards.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A raw pointer: appends may move the handles, never the states.
        TweenState* t = m_tweens[i].get();
        if (!t->active) continue;
        if (t->TargetLost()) {
            t->active = false;
            continue;
        }
        t->Advance(t->unscaled ? unscaledDelta : scaledDelta);
    }
    std::erase_if(m_tweens, [](const auto& t) {
        if (t->TargetLost()) t->active = false;
        return !t->active;
    });
}

} // namespace ka
