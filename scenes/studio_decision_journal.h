#pragma once
// Writes every advert decision of the orchestrator to the event journal as
// the studio's own row (service "studio", operation "decision", the
// placement as its name), beside the rows of the analytics services, for as
// long as the engine keeps this system. Main thread.

#include "platform/engine.h"

#include <memory>

namespace ka {

class AdInvariants;
class AdWatch;
class EventJournal;

class StudioDecisionJournal final : public EngineSystem {
public:
    explicit StudioDecisionJournal(std::shared_ptr<EventJournal> journal);
    ~StudioDecisionJournal() override;
    StudioDecisionJournal(const StudioDecisionJournal&) = delete;
    StudioDecisionJournal& operator=(const StudioDecisionJournal&) = delete;

private:
    std::shared_ptr<EventJournal> m_journal;
    std::shared_ptr<AdWatch> m_watch;
    std::shared_ptr<AdInvariants> m_checker;
    int m_listener = 0;
};

} // namespace ka
