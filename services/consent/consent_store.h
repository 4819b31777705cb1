#pragma once
// The consent platform's own record of the player's answer, as a phone's
// consent store keeps it beside the app: the consent status and the TCF
// purpose consents, in one file of the data directory. The consent platform
// writes it when the player answers; the ad networks read the purpose
// consents from it, as they read the TCF keys on a phone. Any thread.

#include "platform/ump.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace ka {

class ConsentStore {
public:
    /// Reads `file` when it exists; an empty path keeps the record in memory
    /// only. A file that cannot be read counts as no answer (and says so).
    explicit ConsentStore(std::filesystem::path file = {});

    /// Obtained once the player has answered, Unknown before.
    ConsentStatus StoredStatus() const;
    /// The answer to TCF purpose `purpose`: empty when never asked.
    std::optional<bool> Purpose(int purpose) const;
    /// Stores an answer: each of `granted` granted, each of `denied` denied,
    /// and the status obtained; the file is replaced whole.
    void RecordAnswer(const std::vector<int>& granted, const std::vector<int>& denied);
    /// Forgets every answer (the player reset the app's consent).
    void Clear();

    const std::filesystem::path& File() const { return m_file; }

private:
    void WriteLocked() const;

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    bool m_answered = false;
    std::map<int, bool> m_purposes;
};

} // namespace ka
