#pragma once
// The tables of the event journal file, and the step that brings a file
// written by an earlier version up to them. A journal from before reports
// carried verdicts gains the verdict columns; its rows stay as they were,
// with no verdict (they were never judged).

#include <string>

struct sqlite3;

namespace ka {

/// Creates the tables a new file needs and adds what an older file lacks,
/// in one transaction. False with `error` set when it cannot.
bool EnsureJournalSchema(sqlite3* db, std::string& error);
/// Whether the file's rows carry verdicts (false for a file an earlier
/// version wrote and no run has opened since). False on a read error too.
bool JournalHasVerdicts(sqlite3* db);

} // namespace ka
