#pragma once
// A preference store on SQLite in a fresh temporary data directory, set as
// the PrefStore of the engine current when it opens (or of a later one, with
// Install). Make the engine first where you can: the store is then shared
// with it and stays open while the engine tears its scenes down. Reopen()
// closes the store and opens it again, as a restart of the game would.

#include "platform/engine.h"
#include "runtime/prefs_sqlite.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace ka::test {

class FreshPrefs {
public:
    FreshPrefs() { Reopen(); }
    ~FreshPrefs() {
        if (!m_everInstalled) ADD_FAILURE() << "the fresh store was never given to an engine";
    }
    FreshPrefs(const FreshPrefs&) = delete;
    FreshPrefs& operator=(const FreshPrefs&) = delete;

    SqlitePrefStore& Store() { return *m_store; }
    const std::shared_ptr<SqlitePrefStore>& Shared() const { return m_store; }
    const std::filesystem::path& DataDirectory() const { return m_dir.Path(); }

    /// Sets the store as the current engine's PrefStore.
    void Install() {
        Services().Set<PrefStore>(m_store);
        m_everInstalled = true;
    }

    /// Closes the store (saving what is pending) and opens it again, for the
    /// current engine when there is one.
    void Reopen() {
        if (m_store && Engine::HasCurrent() && Services().Get<PrefStore>() == m_store.get())
            Services().Set<PrefStore>(nullptr);
        m_store.reset();
        std::string error;
        m_store = SqlitePrefStore::Open(m_dir.Path(), error);
        if (!m_store) {
            ADD_FAILURE() << error;
            m_everInstalled = true; // said already
            return;
        }
        if (Engine::HasCurrent()) Install();
    }

private:
    TempDir m_dir;
    std::shared_ptr<SqlitePrefStore> m_store;
    bool m_everInstalled = false;
};

} // namespace ka::test
