#include "runtime/animation/animator_system.h"

#include "runtime/engine_core.h"

#include <algorithm>

namespace ka {

AnimatorSystem& AnimatorSystem::Get() {
    return *EngineCore::Get().animator;
}

void AnimatorSystem::Register(Animator& animator) {
    for (const auto& a : m_animators)
        if (a.Get() == &animator) return;
    m_animators.emplace_back(&animator);
}

void AnimatorSystem::AfterUpdate() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    std::erase_if(m_animators, [](const Ref<Animator>& a) { return !a; });
    // Events may enable animators (they join at the end and wait a frame) or
    // destroy them (the handle reads empty).
    const std::size_t count = m_animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = m_animators[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
}

} // namespace ka
