#pragma once
// Scene content for the moment a level is won: once the level's last
// counted enemy is down, at the moment the level-complete step runs, a
// "完成!" banner pops over the level with a burst of confetti and the
// success sound, and is gone before the next level loads. It only watches
// the level; the complete sequence and its timings are the UI flow's.

#include "platform/engine.h"
#include "platform/rect_transform.h"

#include <cstdint>
#include <random>
#include <vector>

namespace ka {

class LevelData;

class LevelCompletePop final : public Behaviour {
    KA_COMPONENT(LevelCompletePop)
public:
    /// What shows: the banner and the confetti pieces, all under `shown`.
    Ref<GameObject> shown;
    Ref<RectTransform> banner;
    std::vector<Ref<RectTransform>> confetti;
    /// Scaled seconds from the last knock-out: the level-complete step.
    float delay = 0.5f;
    /// Scaled seconds on screen; the reload comes 0.8 s after the step.
    float showFor = 0.65f;

    void VisitFields(FieldVisitor& v) override;
    void Update() override;

    /// Whether the banner is up now.
    bool Showing() const;

    /// Builds the banner and confetti under `parent` (a full-screen group).
    static LevelCompletePop& Build(Transform& parent);

private:
    void Show();
    void Hide();

    Ref<LevelData> m_level;
    float m_since = -1; ///< scaled seconds since the level was won; -1 before
    bool m_done = false;
    std::vector<Vector2> m_velocity;
    std::minstd_rand m_rng{20261225};
};

} // namespace ka
