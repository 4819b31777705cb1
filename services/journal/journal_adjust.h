#pragma once
// Adjust on a desktop: every call becomes a journal row under the service
// "adjust". An ad-revenue record that breaks the revenue rules
// (revenue_rules.h) is refused by the client and never tracked; its row
// says so. Any thread.

#include "platform/adjust.h"

#include <memory>

namespace ka {

class EventJournal;

class JournalAdjust final : public AdjustSdk {
public:
    explicit JournalAdjust(std::shared_ptr<EventJournal> journal);
    void TrackAdRevenue(const AdjustAdRevenue& revenue) override;
    void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) override;

private:
    std::shared_ptr<EventJournal> m_journal;
};

} // namespace ka
