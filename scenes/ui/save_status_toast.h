#pragma once
// Tells the player in a toast, in the game's language, when progress stops
// being saved and when it is saved again. A full-screen advert would hide
// the toast under it: while one holds the screen the toast waits, and shows
// once the advert has closed. Main thread.

#include "platform/engine.h"

#include <optional>

namespace ka {

class SaveStatusToast final : public EngineSystem {
public:
    /// The current engine's, added on first use.
    static SaveStatusToast& Install();

    /// Saving has stopped working (false) or works again (true). Only the
    /// latest news waits for an advert to close.
    void Say(bool saving);
    void AfterUpdate() override;

private:
    static void Show(bool saving);
    std::optional<bool> m_waiting;
};

} // namespace ka
