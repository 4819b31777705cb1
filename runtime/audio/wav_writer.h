#pragma once
// Writes clips as WAV files, so the synthesised sounds can be listened to
// outside the game.

#include "platform/audio.h"

#include <string>

namespace ka {

/// Writes `clip` as a 16-bit mono PCM WAV file at `path`; false (with a log
/// line) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

} // namespace ka
