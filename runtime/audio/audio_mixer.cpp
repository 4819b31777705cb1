/*
 * Turns named volume parameters into gains. An exposed parameter names a group, and the group's
 * decibels sit in m_groupDecibels at the group's own index, 0 at the start. SetFloat changes that
 * value and GroupGain gives it back as a factor, so a change is heard once the audio system asks
 * for gains again. Groups found by name alone come from the mixer the audio system holds.
 */
#include "platform/audio.h"

#include "platform/log.h"
#include "runtime/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace ka {

AudioMixer::AudioMixer(std::string name, std::vector<std::string> groups,
                       std::vector<Exposed> exposed)
    : m_name(std::move(name)), m_groups(std::move(groups)), m_groupDecibels(m_groups.size(), 0.0f),
      m_exposed(std::move(exposed)) {}

std::shared_ptr<AudioMixer> AudioMixer::Game() {
    return AudioSystem::Get().GameMixer();
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0; // also NaN
    // An amplitude factor: 0 dB gives 1, -20 dB gives 0.1 and +20 dB gives 10.
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (const Exposed& e : m_exposed) {
        if (e.parameter != parameter) continue;
        auto it = std::find(m_groups.begin(), m_groups.end(), e.group);
        // The parameter exists but its group does not: false, without the warning below.
        if (it == m_groups.end()) return false;
        m_groupDecibels[static_cast<std::size_t>(it - m_groups.begin())] = decibels;
        return true;
    }
    Log::Warning("audio", "mixer \"" + m_name + "\" has no exposed parameter \"" +
                              std::string(parameter) + "\"");
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const Exposed& e : m_exposed) {
        if (e.parameter != parameter) continue;
        auto it = std::find(m_groups.begin(), m_groups.end(), e.group);
        if (it == m_groups.end()) return false;
        decibels = m_groupDecibels[static_cast<std::size_t>(it - m_groups.begin())];
        return true;
    }
    return false;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) {
    if (std::find(m_groups.begin(), m_groups.end(), name) == m_groups.end()) return {};
    // shared_from_this needs this mixer to be held by a shared_ptr already.
    return AudioMixerGroup(shared_from_this(), std::string(name));
}

float AudioMixer::GroupGain(std::string_view group) const {
    auto it = std::find(m_groups.begin(), m_groups.end(), group);
    // An unknown group plays at factor 1 rather than falling silent.
    if (it == m_groups.end()) return 1;
    return DecibelsToGain(m_groupDecibels[static_cast<std::size_t>(it - m_groups.begin())]);
}

AudioMixerGroup AudioMixerGroup::Find(std::string_view name) {
    return AudioMixer::Game()->FindGroup(name);
}

void Field(FieldVisitor& v, std::string_view name, AudioMixerGroup& group) {
    std::string text = group ? group.Name() : std::string();
    const std::string before = text;
    v.NextIsCopy();
    v.String(name, text);
    // Unchanged text returns before any lookup, so a visitor that only reads leaves the group
    // alone; a changed but unknown name clears it and warns.
    if (text == before) return;
    group = text.empty() ? AudioMixerGroup{} : AudioMixerGroup::Find(text);
    if (!text.empty() && !group)
        Log::Warning("audio", "no mixer group \"" + Log::Excerpt(text) + "\" for field " +
                                  std::string(name));
}

} // namespace ka
