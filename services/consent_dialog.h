#pragma once
// The consent form of the simulated consent platform as the player sees it:
// a card over the game, on a canvas above every other, that says what the
// app asks and offers accept and decline. It takes every touch while it
// shows and survives scene loads until answered. Main thread only.

#include "platform/engine.h"

#include <functional>
#include <vector>

namespace ka {

class Button;

class ConsentDialog final : public Component {
    KA_COMPONENT(ConsentDialog)
public:
    /// Called once with the answer (true: accepted) when a button is pressed.
    std::function<void(bool accepted)> answered;

    Ref<Button> AcceptButton;
    Ref<Button> DeclineButton;

    static void RegisterMethods(MethodTable<ConsentDialog>& t);
    /// Builds the dialog and its canvas; the purposes are listed on it.
    static ConsentDialog& Open(const std::vector<int>& purposes, bool underAge,
                               std::function<void(bool accepted)> answered);

    void Accept();
    void Decline();

private:
    void Answer(bool accepted);
    bool m_done = false;
};

} // namespace ka
