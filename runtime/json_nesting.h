#pragma once
// A bound on how deeply a JSON text nests, checked on the text before it is
// parsed: the loaders and every walk over what they load recurse once per
// level, so a hostile file could otherwise exhaust the stack.

#include <nlohmann/json.hpp>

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

/// Parses `text` into `out` as nlohmann::json::parse does, with the bound
/// checked while parsing rather than in a pass of its own. Returns the
/// message CheckJsonNesting gives when the text nests too deep; otherwise
/// empty, or throws what json::parse throws for text that is not JSON.
/// The nesting message comes first, as when the check ran before the parse.
std::string ParseJsonWithin(std::string_view text, nlohmann::json& out,
                            int maxDepth = kMaxJsonNesting);

} // namespace ka
