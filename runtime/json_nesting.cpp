/*
 * Scans the text once, counting open brackets outside strings, and stops at the first one beyond
 * the limit.
 */
#include "runtime/json_nesting.h"

namespace ka {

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
            // An escaped character never ends the string, so a quote after a backslash leaves the
            // scan inside it.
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
            // The column counts bytes from 1.
            if (++depth > maxDepth)
                return "nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers without an opener are ignored, which keeps the depth from going below zero.
            --depth;
        }
    }
    return {};
}

} // namespace ka
