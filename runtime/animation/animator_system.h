#pragma once
// The engine system that advances every enabled animator after the frame's
// Update pass.

#include "platform/animation.h"
#include "platform/engine.h"

#include <vector>

namespace ka {

/// Animators advance in the order they were first enabled. Main thread only.
class AnimatorSystem final : public EngineSystem {
public:
    /// The current engine's animator system.
    static AnimatorSystem& Get();

    void Register(Animator& animator);
    void AfterUpdate() override;

private:
    std::vector<Ref<Animator>> m_animators;
};

} // namespace ka
