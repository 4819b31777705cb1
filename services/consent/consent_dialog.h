#pragma once
// The consent form of the simulated consent platform as the player sees it:
// a card over the game, on a canvas above every other, that says what the
// app asks and offers accept, decline and a page to manage the purposes one
// by one, each named in words. It takes every touch while it shows and
// survives scene loads until answered. Main thread only.

#include "platform/engine.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ka {

class Button;
class Text;
class UIImage;

class ConsentDialog final : public Component {
    KA_COMPONENT(ConsentDialog)
public:
    /// Called once with the purposes the player grants (all of them on
    /// accept, none on decline) when the form is answered.
    std::function<void(std::vector<int> granted)> answered;

    Ref<Button> AcceptButton;
    Ref<Button> DeclineButton;
    /// Opens the page that lists each purpose with its own switch.
    Ref<Button> ManageButton;
    /// On the manage page: one switch per purpose, in the order given, then
    /// saving the choice and going back.
    std::vector<Ref<Button>> PurposeSwitches;
    Ref<Button> SaveButton;
    Ref<Button> BackButton;

    static void RegisterMethods(MethodTable<ConsentDialog>& t);
    /// Builds the dialog and its canvas for the purposes asked.
    static ConsentDialog& Open(const std::vector<int>& purposes, bool underAge,
                               std::function<void(std::vector<int> granted)> answered);
    /// The words a player reads for a consent purpose by its number.
    static std::string_view PurposeName(int purpose);

    void Accept();
    void Decline();
    void ManageOptions();
    void Back();
    void TogglePurpose(int index);
    void SaveChoices();
    /// Whether the manage page's switch for `index` is on.
    bool PurposeOn(int index) const;

private:
    void Answer(std::vector<int> granted);
    void ShowSwitch(std::size_t index);
    bool m_done = false;
    std::vector<int> m_purposes;
    std::vector<bool> m_on;
    std::vector<Ref<UIImage>> m_switchFill;
    std::vector<Ref<Text>> m_switchText;
    Ref<GameObject> m_main, m_manage;
};

} // namespace ka
