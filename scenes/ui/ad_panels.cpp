/*
 * Builds two full-screen advert panels in code and hands back their controllers. EnsureAdPanels is
 * the way in: it reuses the controllers that already exist and builds the others on one canvas
 * kept across scene loads. Both panels come from the same pieces, a dimmed cover with a card and a
 * draining bar, and start hidden. In each, an active holder object carries the controller, while
 * the panel below it carries the countdown and is what gets switched on and off.
 */
#include "scenes/ui/ad_panels.h"

#include "ads/orchestration/ad_break_handler.h"
#include "ads/orchestration/ad_break_panel_handler.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/interstitial_panel_handler.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/ui/widgets.h"

namespace ka {
namespace {

const Color kCard = Color::Hex(0x3d5a80);
const Color kTrack = Color(0.17f, 0.18f, 0.26f, 0.6f);
const Color kFill = Color::Hex(0xffd23f);

/// A dimmed screen with a card in the middle; the card's transform.
Transform& PanelCard(const char* name, Transform& canvas, Vector2 size, GameObject*& panel) {
    // Two results: the card is returned for adding content, and `panel` is set to the dimmed cover
    // around it. Switching the cover off hides the card and everything on it.
    UIImage& dim = Cover(name, canvas, Color(0, 0, 0, 0.6f));
    UIImage& card = Shape("Card", Frame("Frame", dim.GetTransform()).GetTransform(), {0.5f, 0.5f},
                          {0, 0}, size, SpriteShape::RoundedRectangle, kCard);
    card.cornerRadius = 32;
    panel = &dim.GetGameObject();
    return card.GetTransform();
}

/// A track with a bar that drains from the right as its fill amount falls.
UIImage& DrainingBar(Transform& card, Vector2 pos) {
    // The bar is 8 units smaller than its track both ways, leaving an even 4-unit rim. Each corner
    // radius is half its own height, 14 of 28 and 10 of 20, which makes the ends fully round.
    UIImage& track =
        Shape("Track", card, {0.5f, 0}, pos, {360, 28}, SpriteShape::RoundedRectangle, kTrack);
    track.cornerRadius = 14;
    track.raycastTarget = false;
    UIImage& bar = Shape("Filler", track.GetTransform(), {0.5f, 0.5f}, {0, 0}, {352, 20},
                         SpriteShape::RoundedRectangle, kFill);
    bar.cornerRadius = 10;
    bar.type = ImageType::Filled;
    // The filled part stays fixed at the left edge, so a falling fill amount eats it away from the
    // right: at 0.25 the left 88 of 352 units remain.
    bar.fillOrigin = FillOrigin::Left;
    bar.raycastTarget = false;
    return bar;
}

InterstitialAdHandler& LoadingPanel(Transform& canvas) {
    GameObject& holderObject = Group("InterstitialAdHandler", canvas);
    InterstitialAdHandler& holder = holderObject.AddComponent<InterstitialAdHandler>();
    GameObject* panel = nullptr;
    // PanelCard fills in `panel`, so it has to run before the countdown is added to it.
    Transform& card = PanelCard("InterBreakPanel", holderObject.GetTransform(), {420, 240}, panel);
    Label("Title", card, {0.5f, 1}, {0, -70}, {400, 56}, "广告即将开始", 38);
    Label("Wait", card, {0.5f, 1}, {0, -124}, {400, 40}, "请稍候…", 28);
    auto& countdown = panel->AddComponent<InterstitialPanelHandler>();
    countdown.FillerImage = &DrainingBar(card, {0, 52});
    PopIn(card.GetGameObject(), 0.8f);
    // Just the panel is switched off. The holder stays active, so its controller is there to show
    // the panel later.
    panel->SetActive(false);
    holder.InterBreakPanel = panel;
    return holder;
}

AdBreakPanelHandler& AdBreakPanel(Transform& canvas) {
    GameObject& holderObject = Group("AdBreakPanelHandler", canvas);
    AdBreakPanelHandler& breaks = holderObject.AddComponent<AdBreakPanelHandler>();
    GameObject* panel = nullptr;
    Transform& card = PanelCard("AdBreakPanel", holderObject.GetTransform(), {420, 340}, panel);
    Label("Title", card, {0.5f, 1}, {0, -60}, {400, 56}, "休息一下", 40);
    Label("Ask", card, {0.5f, 1}, {0, -108}, {400, 40}, "广告马上开始", 28);
    // Starts empty, so no made-up figure is on the card before the countdown writes one.
    Text& number = Label("TimerCountNumber", card, {0.5f, 0.5f}, {0, -10}, {200, 120}, "", 96);
    number.color = kFill;
    auto& countdown = panel->AddComponent<AdBreakHandler>();
    countdown.TimerCountNumber = &number;
    countdown.FillerImage = &DrainingBar(card, {0, 52});
    PopIn(card.GetGameObject(), 0.8f);
    panel->SetActive(false);
    breaks.AdBreakPanel = panel;
    return breaks;
}

} // namespace

AdPanels EnsureAdPanels() {
    // Leaves before a canvas is made, so repeated calls do not pile up empty canvases.
    if (InterstitialAdHandler::Instance && AdBreakPanelHandler::Instance)
        return {InterstitialAdHandler::Instance.Get(), AdBreakPanelHandler::Instance.Get()};
    Transform& canvas = NewCanvas("AdPanelsCanvas");
    // Over the game's screens and the rating panel, under the no-internet
    // panel and the adverts themselves.
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = 40;
    // Both panels are children of this canvas, so keeping it keeps them; otherwise they would go
    // with the scene that first asked for them.
    DontDestroyOnLoad(canvas.GetGameObject());
    AdPanels panels;
    // Each controller is checked separately. If one already exists, it is returned as it is and
    // the new canvas holds just the other.
    panels.interstitial = InterstitialAdHandler::Instance ? InterstitialAdHandler::Instance.Get()
                                                          : &LoadingPanel(canvas);
    panels.adBreak =
        AdBreakPanelHandler::Instance ? AdBreakPanelHandler::Instance.Get() : &AdBreakPanel(canvas);
    return panels;
}

} // namespace ka
