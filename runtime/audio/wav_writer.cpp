/*
 * Turns a clip's float samples into a WAV file in one pass, since the sample count gives every
 * header size before anything is written.
 */
#include "runtime/audio/wav_writer.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace ka {
namespace {

// Shifting puts the low byte first whatever the host's byte order, as RIFF requires.
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

} // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("audio", "cannot write \"" + path + "\"");
        return false;
    }
    const auto& samples = clip.Samples();
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 + 24 + 8 bytes before the samples make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16); // PCM format chunk
    Put16(out, 1);  // integer PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the 16-bit cast from wrapping; 1.0 gives 32767 and -1.0 gives
        // -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Pushes out buffered bytes so that a late write error shows in the check below.
    out.flush();
    if (!out) {
        Log::Error("audio", "writing \"" + path + "\" failed");
        return false;
    }
    return true;
}

} // namespace ka
