#pragma once
// A journal in a test's own temporary directory, and its rows read back as
// `knockabout events` reads them.

#include "services/journal/event_journal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ka::test {

inline std::shared_ptr<EventJournal> OpenJournal(const TempDir& dir) {
    std::string error;
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    EXPECT_TRUE(journal) << error;
    return journal;
}

inline std::vector<JournalEntry> ReadJournal(const TempDir& dir, const JournalQuery& query = {}) {
    std::vector<JournalEntry> rows;
    std::string error;
    EXPECT_TRUE(EventJournal::Read(dir.Path(), query, rows, error)) << error;
    return rows;
}

/// The rows appended since the last call, after flushing; `seen` keeps the
/// place.
inline std::vector<JournalEntry> NewRows(const TempDir& dir, EventJournal& journal, int64_t& seen) {
    journal.Flush();
    std::vector<JournalEntry> out;
    for (JournalEntry& e : ReadJournal(dir))
        if (e.sequence > seen) out.push_back(std::move(e));
    if (!out.empty()) seen = out.back().sequence;
    return out;
}

} // namespace ka::test
