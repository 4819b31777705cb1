#pragma once
// The deployment settings of a run: what a phone build would set on the
// components of its first scene (test mode, debug logs, the internet gate,
// the RAM figures, ad unit ids, the probe address...). One JSON file,
// assets/settings.json unless `--settings FILE` names another, with one
// object per section; a component's section is named for its type and read
// into its fields in overwrite mode. Held in the engine's service registry
// for the scenes.

#include "platform/json.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ka {

class DeploymentSettings {
public:
    /// assets/settings.json.
    static std::filesystem::path DefaultFile();
    /// Reads `file`; nullopt with `error` naming the file when it is missing
    /// or is not an object of objects.
    static std::optional<DeploymentSettings> Load(const std::filesystem::path& file,
                                                  std::string& error);
    /// From text, for tests.
    static std::optional<DeploymentSettings> Parse(std::string_view text, std::string_view name,
                                                   std::string& error);

    /// The run's settings: the registry's, or the default file's (empty
    /// settings when even that cannot be read, with an error logged).
    static std::shared_ptr<const DeploymentSettings> Current();

    /// Reads section `section` into `record` (overwrite mode); an absent
    /// section changes nothing. A section that does not fit is logged with
    /// the file and section, and changes nothing.
    template <Reflected T> void Read(std::string_view section, T& record) const {
        ReadInto(section, RecordRef{&record, [](void* r, FieldVisitor& v) {
                                        static_cast<T*>(r)->VisitFields(v);
                                    }});
    }
    /// The section named like the component's type.
    template <class C> void ApplyTo(C& component) const { Read(C::kTypeName, component); }

    /// Sets one value, as JSON text (`--test-ads` is ("RemoteValues",
    /// "TestAds", "true")).
    void Set(std::string_view section, std::string_view key, std::string_view jsonValue);
    /// A section's JSON text, "{}" when absent.
    std::string Section(std::string_view section) const;

    const std::string& Name() const { return m_name; }

private:
    void ReadInto(std::string_view section, RecordRef record) const;
    std::string m_name;
    std::map<std::string, std::string, std::less<>> m_sections;
};

} // namespace ka
