/*
 * Turns a record's fields into compact JSON text. ToJson opens the outer object and lets the
 * record visit its fields with a CompactWriter, which appends each key and value straight to the
 * result string. Nested records and arrays come back through the same writer, so a stack with one
 * flag per open scope decides where commas go. Keys and string values share the quoting routine
 * that JsonQuoted also offers by itself.
 */
#include "platform/json.h"
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ka {

void AppendJsonQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // The unsigned copy matters where char is signed: bytes from 0x80 up would be negative
        // there, pass the c < 0x20 test and be escaped. As it is, UTF-8 sequences go through
        // unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

std::string JsonQuoted(std::string_view text) {
    std::string out;
    // Room for the two quotes only; each escape makes the text longer and may grow the string.
    out.reserve(text.size() + 2);
    AppendJsonQuoted(out, text);
    return out;
}

namespace {

/// Appends fields as compact JSON. Each Record/Array opens a scope whose
/// first member is written without a leading comma.
class CompactWriter final : public FieldVisitor {
public:
    explicit CompactWriter(std::string& out) : m_out(out) {}

    // Call Key first: it settles the comma in the enclosing scope, and the flag pushed here then
    // belongs to the new one.
    void Begin(char open) {
        m_out += open;
        m_first.push_back(true);
    }
    void End(char close) {
        m_out += close;
        m_first.pop_back();
    }

    void Bool(std::string_view n, bool& v) override {
        Key(n);
        m_out += v ? "true" : "false";
    }
    void Int32(std::string_view n, int32_t& v) override {
        Key(n);
        Integer(v);
    }
    void Int64(std::string_view n, int64_t& v) override {
        Key(n);
        Integer(v);
    }
    void Float(std::string_view n, float& v) override {
        Key(n);
        Number(v);
    }
    void Double(std::string_view n, double& v) override {
        Key(n);
        Number(v);
    }
    void String(std::string_view n, std::string& v) override {
        Key(n);
        Quoted(v);
    }
    void Vec3(std::string_view n, Vector3& v) override {
        Key(n);
        Begin('{');
        Float("x", v.x);
        Float("y", v.y);
        Float("z", v.z);
        End('}');
    }
    void Quat(std::string_view n, Quaternion& v) override {
        Key(n);
        Begin('{');
        Float("x", v.x);
        Float("y", v.y);
        Float("z", v.z);
        Float("w", v.w);
        End('}');
    }
    void Colour(std::string_view n, Color& v) override {
        Key(n);
        Begin('{');
        Float("r", v.r);
        Float("g", v.g);
        Float("b", v.b);
        Float("a", v.a);
        End('}');
    }
    // With two names, value 1 is written as the second name in quotes and value 2 as the bare
    // number 2.
    void Enum(std::string_view n, int32_t& v, std::span<const std::string_view> names) override {
        Key(n);
        // A value outside the enumerators has no name; its number keeps the
        // information (the reader refuses it, as it refuses any unknown name).
        if (v >= 0 && static_cast<std::size_t>(v) < names.size())
            Quoted(names[static_cast<std::size_t>(v)]);
        else
            Integer(v);
    }
    // Whatever the field refers to, the output is null; the key still appears.
    void Reference(std::string_view n, RefBase&) override {
        Key(n);
        m_out += "null";
    }
    void Record(std::string_view n, RecordRef r) override {
        Key(n);
        Begin('{');
        r.VisitFields(*this);
        End('}');
    }
    void Array(std::string_view n, ArrayRef& a) override {
        Key(n);
        Begin('[');
        for (std::size_t i = 0; i < a.Size(); ++i)
            a.VisitElement(i, *this);
        End(']');
    }

private:
    // Array elements arrive with an empty name: they get the comma only.
    void Key(std::string_view name) {
        // The flag is true only until the scope's first member. Two integer fields give
        // {"a":1,"b":2}: a clears the flag without a comma, b finds it cleared and writes one.
        if (!m_first.empty()) {
            if (!m_first.back()) m_out += ',';
            m_first.back() = false;
        }
        if (!name.empty()) {
            Quoted(name);
            m_out += ':';
        }
    }
    template <class I> void Integer(I v) {
        // The longest int64_t, the minimum, takes 20 characters with its sign. No terminator is
        // needed because the append stops at r.ptr.
        char buf[24];
        auto r = ToChars(buf, buf + sizeof buf, v);
        m_out.append(buf, r.ptr);
    }
    template <class F> void Number(F v) {
        // JSON has no spelling for NaN or infinity, so both become null.
        if (!std::isfinite(v)) {
            m_out += "null";
            return;
        }
        char buf[32];
        auto r = ToChars(buf, buf + sizeof buf, v); // shortest round-trip form
        m_out.append(buf, r.ptr);
    }
    void Quoted(std::string_view s) { AppendJsonQuoted(m_out, s); }

    std::string& m_out;
    std::vector<bool> m_first;
};

} // namespace

std::string ToJson(RecordRef record) {
    std::string out;
    CompactWriter w(out);
    // VisitFields yields only the members, so the braces come from here; a record without fields
    // gives {}.
    w.Begin('{');
    record.VisitFields(w);
    w.End('}');
    return out;
}

} // namespace ka
