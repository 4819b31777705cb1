/*
 * Holds the player's consent answer in memory and mirrors it to one JSON file. The constructor
 * restores a saved answer, RecordAnswer replaces it and writes it out, and Clear forgets it and
 * removes the file. The methods share one mutex, so the status and the purposes change together.
 * With an empty path the answer lives in memory only.
 */
#include "services/consent/consent_store.h"

#include "platform/log.h"
#include "runtime/file_text.h"
#include "runtime/json_nesting.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace ka {
namespace {

/// A record of eleven purposes is a few hundred bytes.
constexpr std::size_t kMaxBytes = 64 << 10;

} // namespace

ConsentStore::ConsentStore(std::filesystem::path file) : m_file(std::move(file)) {
    if (m_file.empty()) return;
    std::error_code ec;
    // A missing file is a first run and passes without a warning. The link itself is checked, not
    // its target, so a dangling link counts as present and ends in the warning below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, ec))) return;
    std::string text;
    const std::string unreadable = ReadRegularFile(m_file, text, kMaxBytes);
    // Parsing without exceptions yields a discarded value on bad text, so each kind of failure
    // ends as a non-object and meets the same check.
    const nlohmann::json doc = unreadable.empty() && CheckJsonNesting(text).empty()
                                   ? nlohmann::json::parse(text, nullptr, false)
                                   : nlohmann::json();
    if (!doc.is_object() || !doc.contains("status") || !doc["status"].is_string()) {
        Log::Warning("consent", "the consent record " + m_file.filename().string() +
                                    " cannot be read; the player is asked again");
        return;
    }
    m_answered = doc["status"] == "obtained";
    if (doc.contains("purposes") && doc["purposes"].is_object())
        for (const auto& [key, value] : doc["purposes"].items()) {
            if (!value.is_boolean()) continue;
            const int purpose = std::atoi(key.c_str());
            // A key that is no number reads as 0 and is dropped here, as "12" is.
            if (purpose >= 1 && purpose <= 11) m_purposes[purpose] = value.get<bool>();
        }
}

ConsentStatus ConsentStore::StoredStatus() const {
    std::lock_guard lock(m_mutex);
    return m_answered ? ConsentStatus::Obtained : ConsentStatus::Unknown;
}

// An empty result means no answer is held for the purpose, which differs from false, a refusal.
std::optional<bool> ConsentStore::Purpose(int purpose) const {
    std::lock_guard lock(m_mutex);
    auto it = m_purposes.find(purpose);
    if (it == m_purposes.end()) return std::nullopt;
    return it->second;
}

void ConsentStore::RecordAnswer(const std::vector<int>& granted, const std::vector<int>& denied) {
    std::lock_guard lock(m_mutex);
    m_answered = true;
    m_purposes.clear();
    for (int p : granted)
        m_purposes[p] = true;
    // Denials are written last, so a purpose in both lists ends up denied.
    for (int p : denied)
        m_purposes[p] = false;
    WriteLocked();
}

void ConsentStore::Clear() {
    std::lock_guard lock(m_mutex);
    m_answered = false;
    m_purposes.clear();
    if (m_file.empty()) return;
    std::error_code ec;
    std::filesystem::remove(m_file, ec);
}

// The caller holds m_mutex. Granting 1 and denying 2 stores "purposes" as {"1":true,"2":false}. A
// failed save is logged and the answer stays in memory.
void ConsentStore::WriteLocked() const {
    if (m_file.empty()) return;
    nlohmann::json doc;
    doc["status"] = m_answered ? "obtained" : "unknown";
    doc["purposes"] = nlohmann::json::object();
    for (const auto& [purpose, granted] : m_purposes)
        doc["purposes"][std::to_string(purpose)] = granted;
    // Written beside the record and renamed over it, so that a crash leaves
    // the old answer or the new one, never half of one.
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (std::string why = ReplaceFileText(m_file, doc.dump()); !why.empty())
        Log::Error("consent", "the consent answer could not be saved: " + why);
}

} // namespace ka
