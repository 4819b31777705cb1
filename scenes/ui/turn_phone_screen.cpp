/*
 * Covers the game with a request to turn the phone while the screen is landscape. Build makes a
 * lasting canvas with the cover as its child, and LateUpdate switches that child to match the
 * screen.
 */
#include "scenes/ui/turn_phone_screen.h"

#include "platform/application.h"
#include "platform/ui.h"
#include "scenes/ui/widgets.h"

namespace ka {

void TurnPhoneScreen::LateUpdate() {
    // Only the child is switched: the component sits on the canvas, which stays active, so it can
    // bring the cover back. SetActive runs only on a change.
    if (cover && cover->ActiveSelf() != Screen::IsLandscape())
        cover->SetActive(Screen::IsLandscape());
}

TurnPhoneScreen& TurnPhoneScreen::Build() {
    Transform& canvas = NewCanvas("TurnPhoneCanvas");
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = kSortingOrder;
    DontDestroyOnLoad(canvas.GetGameObject());
    auto& screen = canvas.GetGameObject().AddComponent<TurnPhoneScreen>();
    UIImage& cover = Cover("TurnPhone", canvas, Color::Hex(0x3d5a80));
    Transform& frame = Frame("Frame", cover.GetTransform()).GetTransform();
    // Large: the canvas of a sideways screen is wide and short.
    Shape("Phone", frame, {0.5f, 0.5f}, {0, 150}, {260, 260}, SpriteShape::Phone, Color::White())
        .raycastTarget = false;
    Label("Text", frame, {0.5f, 0.5f}, {0, -60}, {900, 100}, "请把手机竖过来", 80);
    Label("Why", frame, {0.5f, 0.5f}, {0, -160}, {900, 60}, "这个游戏要竖着玩", 44);
    screen.cover = &cover.GetGameObject();
    // Sets the right state at once, before the first LateUpdate.
    cover.GetGameObject().SetActive(Screen::IsLandscape());
    return screen;
}

KA_REGISTER_COMPONENT(TurnPhoneScreen)

} // namespace ka
