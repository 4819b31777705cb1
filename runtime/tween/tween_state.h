#pragma once
// A tween's settings and run state, shared by its handles and the system.

#include "platform/tween.h"

#include <functional>
#include <memory>

namespace ka {

/// Main thread only.
struct alignas(64) TweenState {
    // What each frame reads comes first, in the first cache line, so that a
    // frame's walk over every tween touches one line of each.
    bool active = true;
    bool playing = true;
    bool started = false; ///< start values captured
    bool complete = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool yoyo = false; ///< LoopType::Yoyo, else Restart
    Ease ease = kDefaultEase;
    int loopsDone = 0;
    float duration = 1;
    float delay = 0;
    float delayElapsed = 0;
    float loopTime = 0; ///< seconds into the current pass
    float floatStart = 0, floatEnd = 0;
    // A float tween keeps its span above and writes through its setter
    // alone: one plain call per frame, its value in a register.
    void (*setFloat)(void* callable, float value) = nullptr;
    void* setFloatCallable = nullptr;  ///< owned by `setFloatOwner`
    std::shared_ptr<LifeToken> target; ///< null when unbound
    int loops = 1;                     ///< -1: endless
    std::function<float()> getFloat;
    std::shared_ptr<void> setFloatOwner;
    // How any other tween reads and writes its value: `capture` reads the
    // start values when the tween first starts; `apply` writes the value at
    // eased progress (0 = start, 1 = end).
    std::function<void(bool relative)> capture;
    std::function<void(float eased)> apply;
    TweenId id;
    std::function<void()> onComplete;

    /// Bound and the target is gone.
    bool TargetLost() const { return target && !target->target; }

    /// Advances by `dt` seconds of the tween's own time base.
    void Advance(float dt);
    /// The frame of nearly every running tween, inline: started, past its
    /// delay and staying inside its pass. Returns false, having changed
    /// nothing, when the frame needs Advance (a start, a delay, the end of a
    /// pass, a lost target, no duration, not running).
    bool AdvanceWithinPass(float dt) {
        if (!active || !playing || complete || !started || delayElapsed < delay ||
            !(duration > 0) || TargetLost())
            return false;
        const float next = loopTime + dt;
        if (next >= duration) return false;
        loopTime = next;
        ApplyAt(loopsDone, loopTime / duration);
        return true;
    }
    void Restart(bool includeDelay);
    void Complete();
    void Kill(bool complete);

private:
    void Start();
    /// Writes the value for pass `pass` at linear progress `p` of that pass.
    void ApplyAt(int pass, float p) {
        // A Yoyo pass with an odd index plays the forward pass backwards, so
        // the ease is mirrored in time as well.
        if (yoyo && (pass & 1) != 0) p = 1 - p;
        const float eased = Evaluate(ease, p);
        if (setFloat)
            setFloat(setFloatCallable, floatStart + (floatEnd - floatStart) * eased);
        else if (apply)
            apply(eased);
    }
    void FinishPass();
};

} // namespace ka
