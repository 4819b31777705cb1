/*
 * Turns one JSON file into named sections and hands them out on request. Load reads the text;
 * Parse checks it and keeps each section as its own JSON text, which meets a record's fields only
 * when ReadInto overlays it. Current serves the instance in the service registry, or loads the
 * default file and registers the result. Set rewrites one key inside a stored section.
 */
#include "scenes/deployment_settings.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "runtime/assets_directory.h"
#include "runtime/file_text.h"
#include "runtime/json_nesting.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace ka {

std::filesystem::path DeploymentSettings::DefaultFile() {
    return AssetsDirectory() / "settings.json";
}

std::optional<DeploymentSettings> DeploymentSettings::Load(const std::filesystem::path& file,
                                                           std::string& error) {
    std::string text;
    if (std::string why = ReadRegularFile(file, text); !why.empty()) {
        error = "cannot read the settings file: " + why;
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<DeploymentSettings>
DeploymentSettings::Parse(std::string_view text, std::string_view name, std::string& error) {
    // Nesting is checked on the raw text, so what the check refuses never reaches the parser.
    if (std::string deep = CheckJsonNesting(text); !deep.empty()) {
        error = std::string(name) + ": " + deep;
        return std::nullopt;
    }
    // The false turns parser exceptions off: malformed text comes back as a discarded value and is
    // reported through error.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = std::string(name) + ": not a JSON object";
        return std::nullopt;
    }
    DeploymentSettings settings;
    settings.m_name = name;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        // One section that is not an object refuses the whole file, so callers never get half of
        // it.
        if (!it->is_object()) {
            error = std::string(name) + ": section \"" + it.key() + "\" is not an object";
            return std::nullopt;
        }
        settings.m_sections[it.key()] = it->dump();
    }
    return settings;
}

std::shared_ptr<const DeploymentSettings> DeploymentSettings::Current() {
    if (Service<DeploymentSettings>()) return Services().Share<DeploymentSettings>();
    std::string error;
    std::optional<DeploymentSettings> loaded = Load(DefaultFile(), error);
    if (!loaded) {
        Log::Error("settings", error);
        // Empty settings stand in for the failed load, and are registered below like loaded ones.
        loaded.emplace();
    }
    auto shared = std::make_shared<DeploymentSettings>(std::move(*loaded));
    // Without a registry nothing is kept, and the next call reads the file again.
    if (HasServiceRegistry()) Services().Set<DeploymentSettings>(shared);
    return shared;
}

void DeploymentSettings::Set(std::string_view section, std::string_view key,
                             std::string_view jsonValue) {
    auto it = m_sections.find(section);
    nlohmann::json object =
        it == m_sections.end() ? nlohmann::json::object() : nlohmann::json::parse(it->second);
    // The value must be well-formed JSON, since this parse throws: true or 12 stand bare, a string
    // carries its own quotes.
    object[std::string(key)] = nlohmann::json::parse(jsonValue);
    m_sections[std::string(section)] = object.dump();
}

std::string DeploymentSettings::Section(std::string_view section) const {
    auto it = m_sections.find(section);
    return it == m_sections.end() ? "{}" : it->second;
}

void DeploymentSettings::ReadInto(std::string_view section, RecordRef record) const {
    auto it = m_sections.find(section);
    if (it == m_sections.end()) return;
    if (JsonResult read = FromJsonOverwrite(it->second, record); !read)
        Log::Error("settings",
                   m_name + ": section \"" + std::string(section) + "\": " + read.error);
}

} // namespace ka
