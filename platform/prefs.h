#pragma once
// The player's persistent key-value store of ints, floats and strings.
//
// A key holds one value of one type. Reading a key as another type than it
// holds (an int read with GetFloat, say) gives the fallback, as an absent
// key does. Set and Delete change what later reads see at once; Save makes
// every change so far durable in one step, and a crash before Save may lose
// only the changes made since the last Save. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ka {

enum class PrefType { Int, Float, String };

/// One stored key, for listings.
struct PrefEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;
    PrefType Type() const { return static_cast<PrefType>(value.index()); }
};

/// "int", "float" or "string".
std::string_view PrefTypeName(PrefType type);

/// A preference store; implementations live in runtime/.
class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Makes every change so far durable; false (with an error logged) when
    /// the store could not be written, in which case the changes are kept
    /// for the next Save.
    virtual bool Save() = 0;
    /// Every key with its value, sorted by key.
    virtual std::vector<PrefEntry> List() const = 0;
};

/// The store the game reads and writes: a static facade over the engine's
/// PrefStore service (platform/services.h). An engine with none set gets a
/// store in memory on first use (and says so once in the log), so nothing
/// persists. Main thread only, with an engine running.
class PlayerPrefs {
public:
    static PrefStore& Store();

    static int32_t GetInt(std::string_view key, int32_t fallback = 0) {
        return Store().GetInt(key, fallback);
    }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Store().GetString(key, fallback);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

} // namespace ka
