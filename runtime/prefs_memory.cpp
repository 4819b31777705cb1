/*
 * Getters share one path: Find looks the key up, then the stored type is checked, and a missing
 * key or another type gives the caller's fallback. Setters go through Put, which replaces both the
 * value and its type.
 */
#include "runtime/prefs_memory.h"

namespace ka {

const MemoryPrefStore::Value* MemoryPrefStore::Find(std::string_view key) const {
    // The map's std::less<> comparator accepts a string_view, so a lookup builds no temporary
    // string.
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t fallback) const {
    const Value* v = Find(key);
    // Types must match exactly: after SetFloat("a", 2.0f), GetInt("a", 5) returns 5, not 2.
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : fallback;
}

float MemoryPrefStore::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) {
    Put(std::string(key), value);
}
void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Put(std::string(key), value);
}
void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    Put(std::string(key), std::string(value));
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    // Erased by iterator, since erase by a string_view key needs a newer standard library than
    // find does. An absent key is left alone.
    if (it != m_values.end()) m_values.erase(it);
}

void MemoryPrefStore::DeleteAll() {
    m_values.clear();
}

std::vector<PrefEntry> MemoryPrefStore::List() const {
    std::vector<PrefEntry> out;
    out.reserve(m_values.size());
    // The map is ordered, so entries come out sorted by key.
    for (const auto& [key, value] : m_values)
        out.push_back({key, value});
    return out;
}

} // namespace ka
