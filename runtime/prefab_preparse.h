#pragma once
// Reading the game's template files ahead of the engine: the text of every
// prefab and level is parsed on worker threads while the program opens its
// stores and makes its engine, and the engine's template loads then take the
// parsed files instead of reading them again.

#include <filesystem>
#include <memory>
#include <span>

namespace ka {

class ParallelJsonFiles;

/// Starts reading and parsing every *.json of `dirs` (each directory's files
/// in name order), for EngineSetup::preparsedTemplates. Needs no engine; a
/// directory that cannot be listed is left to the load to report.
std::shared_ptr<ParallelJsonFiles>
PreparseTemplateFiles(std::span<const std::filesystem::path> dirs);

} // namespace ka
