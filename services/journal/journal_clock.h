#pragma once
// Publishes the engine's scaled game time to the event journal at the
// start of every frame, so that rows appended from any thread carry the
// game time of the frame they belong to. Main thread.

#include "platform/engine.h"
#include "services/journal/event_journal.h"

#include <memory>

namespace ka {

class JournalClock final : public EngineSystem {
public:
    explicit JournalClock(std::shared_ptr<EventJournal> journal) : m_journal(std::move(journal)) {
        m_journal->SetGameTime(Time::TimeSinceStart());
    }
    void PollInput() override { m_journal->SetGameTime(Time::TimeSinceStart()); }

private:
    std::shared_ptr<EventJournal> m_journal;
};

} // namespace ka
