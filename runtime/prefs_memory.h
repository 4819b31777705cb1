#pragma once
// A preference store held in memory only: the fallback when no store is
// installed, and the cache the SQLite store reads from.

#include "platform/prefs.h"

#include <map>

namespace ka {

/// Keys and values in memory; nothing survives the process. Save does nothing.
class MemoryPrefStore : public PrefStore {
public:
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override { return true; }
    std::vector<PrefEntry> List() const override;

protected:
    using Value = std::variant<int32_t, float, std::string>;
    /// Stores without any further bookkeeping (loading from disk).
    void Put(std::string key, Value value) { m_values[std::move(key)] = std::move(value); }
    /// The current value of `key`, nullptr when absent.
    const Value* Find(std::string_view key) const;

private:
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace ka
