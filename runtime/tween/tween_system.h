#pragma once
// The engine system that advances every tween once per frame.

#include "platform/engine.h"
#include "runtime/tween/tween_state.h"

#include <memory>
#include <vector>

namespace ka {

/// Owns the live tweens of one engine. Tweens made while it advances start
/// moving on the next frame. Main thread only.
class TweenSystem final : public EngineSystem {
public:
    /// The current engine's tween system.
    static TweenSystem& Get();

    void Add(std::shared_ptr<TweenState> tween) { m_tweens.push_back(std::move(tween)); }
    /// The live tweens, in creation order (killed ones until the next frame).
    const std::vector<std::shared_ptr<TweenState>>& All() const { return m_tweens; }
    int ActiveCount() const;

    void AfterUpdate() override;
    /// Advances by explicit deltas; what AfterUpdate does with the clock's.
    void Advance(float scaledDelta, float unscaledDelta);

private:
    std::vector<std::shared_ptr<TweenState>> m_tweens;
};

} // namespace ka
