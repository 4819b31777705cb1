/*
 * Parses JSON while limiting how deeply arrays and objects nest, and words the error when the
 * limit is passed. ParseJsonWithin counts levels during the parse itself, so a text that fits is
 * read once; CheckJsonNesting, a plain scan over the characters, runs only after a failure there,
 * to find the line and column.
 */
#include "runtime/json_nesting.h"

namespace ka {
namespace {

/// json::parse's own DOM builder, refusing to open an array or object
/// deeper than the bound (the parse then stops where it is).
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    // The `true` makes the base throw on a syntax error, which ParseJsonWithin relies on to tell
    // bad JSON from a depth stop.
    BoundedDomBuilder(nlohmann::json& root, int maxDepth) : Base(root, true), m_left(maxDepth) {}
    bool TooDeep() const { return m_tooDeep; }

    bool start_object(std::size_t elements) { return Open() && Base::start_object(elements); }
    bool end_object() {
        ++m_left;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return Open() && Base::start_array(elements); }
    bool end_array() {
        ++m_left;
        return Base::end_array();
    }

private:
    bool Open() {
        // With a bound of 2, "[[[" takes m_left to 1, 0 and then -1, so the third bracket is
        // refused. Each closing bracket gives its level back.
        if (--m_left >= 0) return true;
        m_tooDeep = true;
        return false;
    }
    int m_left;
    bool m_tooDeep = false;
};

} // namespace

std::string CheckJsonNesting(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets are not counted below zero; otherwise they would buy extra
            // levels for what follows.
            --depth;
        }
    }
    return {};
}

std::string ParseJsonWithin(std::string_view text, nlohmann::json& out, int maxDepth) {
    BoundedDomBuilder builder(out, maxDepth);
    try {
        if (nlohmann::json::sax_parse(text, &builder) || !builder.TooDeep()) return {};
    } catch (const nlohmann::json::exception&) {
        // A syntax error after a part too deep is still reported as too deep.
        if (std::string deep = CheckJsonNesting(text, maxDepth); !deep.empty()) return deep;
        throw;
    }
    // The builder knows that the bound was passed but not where, hence the second scan.
    std::string deep = CheckJsonNesting(text, maxDepth);
    return deep.empty() ? "nested deeper than " + std::to_string(maxDepth) + " levels" : deep;
}

} // namespace ka
