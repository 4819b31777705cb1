/*
 * Builds a JSON object as one growing string: each Add writes its key through Key, then the value,
 * and Text supplies the closing brace. Keys are not checked for duplicates, so one added twice
 * appears twice.
 */
#include "services/journal/journal_text.h"

#include "platform/json.h"
#include "platform/number_text.h"

#include <charconv>
#include <cstdio>

namespace ka {

std::string FloatText(float value) {
    char buf[32];
    auto r = ToChars(buf, buf + sizeof buf, value);
    // r.ptr marks the end of the text; no terminating zero is relied on.
    return std::string(buf, r.ptr);
}

std::string DoubleText(double value) {
    char buf[32];
    auto r = ToChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void JsonObjectText::Key(std::string_view key) {
    // The text starts as "{", so a length above 1 means a pair is already there and needs a comma.
    if (m_text.size() > 1) m_text += ',';
    m_text += JsonQuoted(key);
    m_text += ':';
}

JsonObjectText& JsonObjectText::Add(std::string_view key, std::string_view value) {
    Key(key);
    m_text += JsonQuoted(value);
    return *this;
}

JsonObjectText& JsonObjectText::Add(std::string_view key, int64_t value) {
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

JsonObjectText& JsonObjectText::Add(std::string_view key, uint64_t value) {
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

JsonObjectText& JsonObjectText::AddFloat(std::string_view key, float value) {
    Key(key);
    // JSON has no infinities or NaN; they go as text rather than break it.
    m_text +=
        value == value && value - value == 0 ? FloatText(value) : JsonQuoted(FloatText(value));
    return *this;
}

JsonObjectText& JsonObjectText::AddDouble(std::string_view key, double value) {
    Key(key);
    // NaN fails value == value; an infinity minus itself is NaN, not 0, so it is quoted too.
    m_text +=
        value == value && value - value == 0 ? DoubleText(value) : JsonQuoted(DoubleText(value));
    return *this;
}

JsonObjectText& JsonObjectText::AddBool(std::string_view key, bool value) {
    Key(key);
    m_text += value ? "true" : "false";
    return *this;
}

JsonObjectText& JsonObjectText::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    m_text += json;
    return *this;
}

} // namespace ka
