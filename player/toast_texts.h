#pragma once
// What the game itself tells the player in toasts, in the game's language.
// ("No Ad Availble!", the ad network's own text, is the controller's.)

namespace ka::toast_texts {

/// A rewarded video closed before its countdown ended: no reward.
inline constexpr const char* kRewardNotEarned = "视频未看完，没有获得奖励";
/// Saving the player's progress fails; the game keeps trying at each save.
inline constexpr const char* kProgressNotSaved = "进度无法保存，游戏会继续尝试";
/// Saving works again.
inline constexpr const char* kProgressSavedAgain = "进度已重新保存";

} // namespace ka::toast_texts
