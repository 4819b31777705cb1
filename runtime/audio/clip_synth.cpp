// The game's sound effects, synthesised so the repository carries no sound
// files. Each clip is a few layered voices: pitch-swept tones and filtered
// noise bursts under simple attack/decay envelopes.

#include "platform/audio.h"

#include "platform/log.h"
#include "platform/math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace ka {
namespace {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

class Synth {
public:
    Synth(float seconds, uint32_t seed)
        : m_samples(static_cast<std::size_t>(seconds * kRate)), m_seed(seed | 1u) {}

    /// A tone from `f0` to `f1` Hz (exponential glide) starting at `start`
    /// seconds, with a linear attack and an exponential decay of `decay` per second.
    void Tone(float start, float length, float f0, float f1, float amp, Wave wave,
              float attack = 0.005f, float decay = 6, float vibratoHz = 0, float vibratoDepth = 0) {
        double phase = 0;
        const int n = static_cast<int>(length * kRate);
        const int first = static_cast<int>(start * kRate);
        for (int i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>(first + i);
            if (at >= m_samples.size()) break;
            const float t = static_cast<float>(i) / kRate;
            const float u = static_cast<float>(i) / n;
            float f = f0 * std::pow(f1 / f0, u);
            if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
            phase += f / kRate;
            phase -= std::floor(phase);
            m_samples[at] += amp * Envelope(t, length, attack, decay) * Shape(wave, phase);
        }
    }

    /// Noise through a one-pole low-pass whose coefficient glides from `c0`
    /// to `c1` (0..1; higher is brighter).
    void Noise(float start, float length, float amp, float c0, float c1, float attack = 0.002f,
               float decay = 12) {
        float low = 0;
        const int n = static_cast<int>(length * kRate);
        const int first = static_cast<int>(start * kRate);
        for (int i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>(first + i);
            if (at >= m_samples.size()) break;
            const float t = static_cast<float>(i) / kRate;
            const float c = c0 + (c1 - c0) * static_cast<float>(i) / n;
            low += c * (White() - low);
            m_samples[at] += amp * Envelope(t, length, attack, decay) * low;
        }
    }

    std::vector<float> Finish() {
        // Normalise to a common peak so clips sit together in the mix.
        float peak = 0;
        for (float s : m_samples)
            peak = std::max(peak, std::fabs(s));
        if (peak > 0)
            for (float& s : m_samples)
                s *= 0.8f / peak;
        return std::move(m_samples);
    }

private:
    static float Envelope(float t, float length, float attack, float decay) {
        float e = t < attack ? t / attack : std::exp(-(t - attack) * decay);
        const float tail = length - t; // a 5 ms fade so no clip ends in a click
        if (tail < 0.005f) e *= std::max(0.0f, tail / 0.005f);
        return e;
    }
    static float Shape(Wave w, double phase) {
        const auto p = static_cast<float>(phase);
        switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;
        case Wave::Saw:
            return 2 * p - 1;
        }
        return 0;
    }
    float White() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    std::vector<float> m_samples;
    uint32_t m_seed;
};

std::vector<float> Click() {
    Synth s(0.05f, 11);
    s.Noise(0, 0.015f, 0.5f, 0.9f, 0.6f, 0.0005f, 200);
    s.Tone(0, 0.05f, 2200, 1800, 0.6f, Wave::Sine, 0.001f, 90);
    return s.Finish();
}

// Punch sounds, by punch number: the throw of each punch type.
std::vector<float> Punch(int type) {
    switch (type) {
    case 1: { // web shooter: a quick falling "thwip"
        Synth s(0.25f, 21);
        s.Tone(0, 0.2f, 1600, 350, 0.6f, Wave::Saw, 0.003f, 14);
        s.Noise(0, 0.12f, 0.5f, 0.8f, 0.3f, 0.002f, 25);
        return s.Finish();
    }
    case 2: { // missile: a rising hiss over a rumble
        Synth s(0.6f, 22);
        s.Noise(0, 0.6f, 0.8f, 0.1f, 0.7f, 0.08f, 3);
        s.Tone(0, 0.6f, 60, 110, 0.5f, Wave::Saw, 0.05f, 3);
        return s.Finish();
    }
    case 3: { // wooden arm: a hollow knock-whoosh
        Synth s(0.3f, 23);
        s.Noise(0, 0.28f, 0.6f, 0.15f, 0.05f, 0.04f, 8);
        s.Tone(0, 0.12f, 320, 260, 0.5f, Wave::Triangle, 0.002f, 30);
        return s.Finish();
    }
    case 4: { // heavy arm: a deep, slow whoosh
        Synth s(0.4f, 24);
        s.Noise(0, 0.38f, 0.8f, 0.05f, 0.2f, 0.1f, 6);
        s.Tone(0, 0.35f, 90, 55, 0.5f, Wave::Sine, 0.05f, 6);
        return s.Finish();
    }
    case 5: { // bow: a plucked twang
        Synth s(0.45f, 25);
        s.Tone(0, 0.45f, 196, 190, 0.7f, Wave::Triangle, 0.001f, 7, 9, 0.01f);
        s.Tone(0, 0.3f, 392, 380, 0.3f, Wave::Sine, 0.001f, 12);
        s.Noise(0, 0.03f, 0.3f, 0.9f, 0.9f, 0.0005f, 120);
        return s.Finish();
    }
    default: { // fist: a short airy whoosh
        Synth s(0.25f, 20);
        s.Noise(0, 0.24f, 0.8f, 0.08f, 0.45f, 0.06f, 10);
        return s.Finish();
    }
    }
}

// Hit sounds, by punch number: what landing that punch sounds like.
std::vector<float> Hit(int type) {
    switch (type) {
    case 1: { // web: a wet splat
        Synth s(0.3f, 31);
        s.Noise(0, 0.25f, 0.8f, 0.4f, 0.05f, 0.001f, 14);
        s.Tone(0, 0.15f, 260, 120, 0.4f, Wave::Sine, 0.001f, 20);
        return s.Finish();
    }
    case 2: { // missile: an explosion
        Synth s(0.9f, 32);
        s.Noise(0, 0.9f, 1.0f, 0.5f, 0.03f, 0.002f, 4);
        s.Tone(0, 0.6f, 90, 35, 0.8f, Wave::Sine, 0.002f, 5);
        return s.Finish();
    }
    case 3: { // wooden fist: a knock
        Synth s(0.25f, 33);
        s.Tone(0, 0.2f, 420, 380, 0.7f, Wave::Triangle, 0.0005f, 25);
        s.Noise(0, 0.03f, 0.4f, 0.7f, 0.4f, 0.0005f, 80);
        return s.Finish();
    }
    case 4: { // heavy fist: a big boom
        Synth s(0.5f, 34);
        s.Tone(0, 0.45f, 80, 30, 1.0f, Wave::Sine, 0.001f, 7);
        s.Noise(0, 0.12f, 0.6f, 0.3f, 0.05f, 0.001f, 20);
        return s.Finish();
    }
    case 5: { // arrow: a thunk
        Synth s(0.2f, 35);
        s.Tone(0, 0.18f, 220, 140, 0.7f, Wave::Sine, 0.0005f, 22);
        s.Noise(0, 0.04f, 0.5f, 0.6f, 0.3f, 0.0005f, 60);
        return s.Finish();
    }
    default: { // fist: a punchy thud
        Synth s(0.3f, 30);
        s.Tone(0, 0.25f, 150, 45, 1.0f, Wave::Sine, 0.001f, 14);
        s.Noise(0, 0.05f, 0.6f, 0.6f, 0.2f, 0.0005f, 50);
        return s.Finish();
    }
    }
}

std::vector<float> Death(bool last) {
    Synth s(last ? 1.2f : 0.7f, last ? 41 : 40);
    s.Tone(0, 0.6f, 440, 110, 0.6f, Wave::Square, 0.005f, 2.5f, 6, 0.03f);
    s.Noise(0, 0.15f, 0.3f, 0.4f, 0.1f, 0.001f, 20);
    if (last) { // a longer fall with a low thump at the end
        s.Tone(0.15f, 0.8f, 330, 70, 0.5f, Wave::Saw, 0.01f, 2, 5, 0.04f);
        s.Tone(0.8f, 0.35f, 90, 40, 0.8f, Wave::Sine, 0.001f, 10);
    }
    return s.Finish();
}

std::vector<float> Laugh(int k) {
    // Four or five "ha" syllables with a voiced buzz and a breathy edge, each
    // laugh a little higher or faster than the one before.
    const float base = 170 + 40.0f * k;
    const int syllables = 4 + k % 2;
    const float step = 0.13f - 0.01f * k;
    Synth s(step * syllables + 0.15f, 50 + k);
    for (int i = 0; i < syllables; ++i) {
        const float f = base * (1.0f - 0.06f * i);
        const float at = i * step;
        s.Tone(at, step * 0.8f, f * 1.1f, f, 0.5f, Wave::Saw, 0.01f, 10);
        s.Tone(at, step * 0.8f, f * 2.2f, f * 2, 0.25f, Wave::Sine, 0.01f, 12);
        s.Noise(at, step * 0.5f, 0.15f, 0.5f, 0.3f, 0.005f, 20);
    }
    return s.Finish();
}

std::vector<float> Look() {
    Synth s(0.35f, 60);
    s.Tone(0, 0.33f, 300, 520, 0.6f, Wave::Triangle, 0.03f, 4, 5, 0.02f);
    return s.Finish();
}

std::vector<float> Shocked() {
    Synth s(0.3f, 61);
    s.Tone(0, 0.28f, 320, 950, 0.6f, Wave::Square, 0.005f, 5, 14, 0.05f);
    return s.Finish();
}

std::vector<float> Success() {
    Synth s(0.75f, 62);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.11f, i == 3 ? 0.4f : 0.14f, notes[i], notes[i], 0.6f, Wave::Triangle, 0.004f,
               i == 3 ? 5 : 9);
    return s.Finish();
}

std::vector<float> Fail() {
    Synth s(0.9f, 63);
    const float notes[] = {392.0f, 329.63f, 261.63f};
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 0.16f, 0.18f, notes[i], notes[i], 0.6f, Wave::Triangle, 0.004f, 8);
    s.Tone(0.48f, 0.4f, 130, 110, 0.5f, Wave::Square, 0.01f, 4, 6, 0.02f);
    return s.Finish();
}

constexpr std::array<std::string_view, 26> kAllNames{
    "click",  "punch",  "punch0", "punch1", "punch2", "punch3",  "punch4",  "punch5",    "hit",
    "hit0",   "hit1",   "hit2",   "hit3",   "hit4",   "hit5",    "death",   "lastDeath", "laugh0",
    "laugh1", "laugh2", "laugh3", "laugh4", "look",   "shocked", "success", "fail"};

std::vector<float> Build(std::string_view name) {
    auto digit = [&](std::size_t at) { return name.size() > at ? name[at] - '0' : 0; };
    if (name == "click") return Click();
    if (name == "punch") return Punch(0);
    if (name.starts_with("punch")) return Punch(digit(5));
    if (name == "hit") return Hit(0);
    if (name.starts_with("hit")) return Hit(digit(3));
    if (name == "death") return Death(false);
    if (name == "lastDeath") return Death(true);
    if (name.starts_with("laugh")) return Laugh(digit(5));
    if (name == "look") return Look();
    if (name == "shocked") return Shocked();
    if (name == "success") return Success();
    return Fail();
}

} // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
    if (std::find(kAllNames.begin(), kAllNames.end(), name) == kAllNames.end()) return nullptr;
    static std::mutex mutex;
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Built when first played (or by the audio system's warm-up worker).
    auto clip = std::make_shared<const AudioClip>(
        std::string(name), kRate,
        std::function<std::vector<float>()>([n = std::string(name)] { return Build(n); }));
    cache.emplace(std::string(name), clip);
    return clip;
}

std::span<const std::string_view> AudioClips::Names() {
    return kAllNames;
}

void Field(FieldVisitor& v, std::string_view name, AudioClipPtr& clip) {
    std::string text = clip ? clip->Name() : std::string();
    const std::string before = text;
    v.NextIsCopy();
    v.String(name, text);
    if (text == before) return;
    clip = text.empty() ? nullptr : AudioClips::Get(text);
    if (!text.empty() && !clip)
        Log::Warning("audio",
                     "no clip \"" + Log::Excerpt(text) + "\" for field " + std::string(name));
}

} // namespace ka
