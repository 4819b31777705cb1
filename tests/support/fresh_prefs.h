#pragma once
// A preference store on SQLite in a fresh temporary data directory,
// installed for PlayerPrefs while the fixture lives. Reopen() closes and
// opens it again, as a restart of the game would.

#include "runtime/prefs_sqlite.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ka::test {

class FreshPrefs {
public:
    FreshPrefs() { Reopen(); }
    ~FreshPrefs() {
        m_installed.reset();
        m_store.reset();
    }

    SqlitePrefStore& Store() { return *m_store; }
    const std::filesystem::path& DataDirectory() const { return m_dir.Path(); }

    void Reopen() {
        m_installed.reset();
        m_store.reset();
        std::string error;
        m_store = SqlitePrefStore::Open(m_dir.Path(), error);
        if (!m_store) {
            ADD_FAILURE() << error;
            return;
        }
        m_installed.emplace(*m_store);
    }

private:
    TempDir m_dir;
    std::unique_ptr<SqlitePrefStore> m_store;
    std::optional<ScopedPrefStore> m_installed;
};

} // namespace ka::test
