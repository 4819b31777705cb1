#pragma once
// Starts the GameAnalytics client when its scene starts; the client reads
// its keys from its own settings. Main thread.

#include "platform/engine.h"

namespace ka {

class GAEvents final : public Component {
    KA_COMPONENT(GAEvents)
public:
    void Start() override;
    /// Sends the design event "GA Is Working Properly" (a test button).
    void EventTest();

    static void RegisterMethods(MethodTable<GAEvents>& t);
};

} // namespace ka
