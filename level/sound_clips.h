#pragma once
// The clips the sound manager plays, as the scene sets them: fixed clips for
// the interface and the level's moments, and one punch and one hit clip per
// punch type. The sound manager (SoundManager) builds on it, so every name
// reads the same through it.

#include "platform/audio.h"

#include <vector>

namespace ka {

struct SoundClips {
    AudioClipPtr ClickSound;
    AudioClipPtr PunchSound;
    /// One per punch type, by punch number.
    std::vector<AudioClipPtr> PunchSounds;
    AudioClipPtr PunchHitSound;
    /// One per punch type, by punch number.
    std::vector<AudioClipPtr> PunchHitSounds;
    AudioClipPtr DeadSound;
    AudioClipPtr LastDeadSound;
    AudioClipPtr LookSound;
    AudioClipPtr ShowkedSound;
    AudioClipPtr FailedSound;
    AudioClipPtr SuccessSound;
};

} // namespace ka
