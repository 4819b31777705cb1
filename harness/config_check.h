#pragma once
// Studio tooling over the remote ad configuration document: what is wrong
// with a document before it goes live, and how two documents differ once
// read. Not on the game's path: the game reads the document and falls back
// silently, which is why a person needs these answers beforehand.
//
// The walk goes through the record tree's own field list, the one the
// overwrite reader uses, so the checker and the reader cannot disagree on
// which keys exist.

#include <string>
#include <string_view>
#include <vector>

namespace ka {

struct ConfigFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    /// What kind of finding, for machines: "json", "unknown-key", "type",
    /// "fallback", "contradiction", "max-id", "duplicate-key".
    std::string kind;
    /// Dotted path of the key, e.g. "Banner.GamePlay_Banner.AdSize"; under
    /// "RemoteJsonValues." when the file is an app configuration.
    std::string path;
    std::string message;
    /// 1-based position of a JSON syntax error, 0 otherwise.
    int line = 0;
    int column = 0;
};

/// Findings for `text`, an app configuration (an object with
/// "RemoteJsonValues", as a string or an object) or a bare document.
/// Contradictions are judged on the document read over `builtInDocument`,
/// as the game reads it.
std::vector<ConfigFinding> CheckConfigDocument(std::string_view text,
                                               std::string_view builtInDocument);

bool HasErrors(const std::vector<ConfigFinding>& findings);

/// "error Banner.GamePlay_Banner.AdSize: ..." (with "line:column" for JSON).
std::string FormatFinding(const ConfigFinding& finding);
/// A JSON array of the findings.
std::string FindingsJson(const std::vector<ConfigFinding>& findings);

/// The document of `text` (either form above) as the game would read it;
/// empty `error` on success.
struct ExtractedDocument {
    std::string document;
    std::string error;
};
ExtractedDocument ExtractDocument(std::string_view text);

struct ConfigDifference {
    std::string path;
    std::string before; ///< compact JSON of the value in A
    std::string after;  ///< in B
};

/// The fields whose values differ once each document is read over
/// `builtInDocument`; false with `error`, which names the document by
/// `nameA` or `nameB` (its file, say), when either cannot be read.
bool DiffConfigDocuments(std::string_view a, std::string_view b, std::string_view builtInDocument,
                         std::vector<ConfigDifference>& out, std::string& error,
                         std::string_view nameA = "A", std::string_view nameB = "B");

} // namespace ka
