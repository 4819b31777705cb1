#pragma once
// A bound on how deeply a JSON text nests, checked on the text before it is
// parsed: the loaders and every walk over what they load recurse once per
// level, so a hostile file could otherwise exhaust the stack.

#include <string>
#include <string_view>

namespace ka {

/// Deeper than any hand-written level, prefab or document needs (the
/// shipped ones reach 20), shallow enough for every recursive walk.
inline constexpr int kMaxJsonNesting = 64;

/// Empty when no array or object of `text` nests deeper than `maxDepth`;
/// otherwise where it first does, e.g.
/// "nested deeper than 64 levels at line 3, column 17". Brackets inside
/// strings do not count; the text need not be valid JSON.
std::string CheckJsonNesting(std::string_view text, int maxDepth = kMaxJsonNesting);

} // namespace ka
