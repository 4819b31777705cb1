#pragma once
// How the journal-backed services write what they were sent: JSON objects
// of named values, with texts escaped and numbers written the same on every
// machine and locale (the shortest text that reads back as the same value;
// whole numbers without a point).

#include "platform/json.h"
#include <cstdint>
#include <optional>
#include <string>

#include <string_view>

namespace ka {

/// The shortest text that reads back as the same 32-bit float.
std::string FloatText(float value);
/// The shortest text that reads back as the same double.
std::string DoubleText(double value);

/// A flat JSON object built key by key, in the order the keys are added.
class JsonObjectText {
public:
    JsonObjectText& Add(std::string_view key, std::string_view value);
    JsonObjectText& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    JsonObjectText& Add(std::string_view key, const std::string& value) {
        return Add(key, std::string_view(value));
    }
    JsonObjectText& Add(std::string_view key, const std::optional<std::string>& value) {
        return value ? Add(key, std::string_view(*value)) : *this;
    }
    JsonObjectText& Add(std::string_view key, int64_t value);
    JsonObjectText& Add(std::string_view key, int value) {
        return Add(key, static_cast<int64_t>(value));
    }
    JsonObjectText& Add(std::string_view key, uint64_t value);
    JsonObjectText& AddFloat(std::string_view key, float value);
    JsonObjectText& AddDouble(std::string_view key, double value);
    JsonObjectText& AddBool(std::string_view key, bool value);
    /// `json` must already be valid JSON.
    JsonObjectText& AddRaw(std::string_view key, std::string_view json);

    std::string Text() const { return m_text + "}"; }

private:
    void Key(std::string_view key);
    std::string m_text = "{";
};

} // namespace ka
