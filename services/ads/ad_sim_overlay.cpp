/*
 * Copies the ad stage's state into widgets in each LateUpdate and turns taps into calls on the
 * stage. Create hands the overlay its stage, without which LateUpdate does nothing. Banners are
 * matched to their widgets by id, while one full-screen card is built on first need and refilled
 * for later adverts. Taps reach the stage through weak pointers, and a later sync draws what they
 * changed. The strips the banners hold are published to Screen last, and zeroed when the overlay
 * is destroyed.
 */
#include "services/ads/ad_sim_overlay.h"

#include "platform/ui.h"
#include "services/ad_sim_network.h"

#include <fmt/format.h>

#include <algorithm>

namespace ka {
namespace {

const Color kBannerColour = Color::Hex(0xeef2f8);
const Color kInk = Color::Hex(0x1d3557);
const Color kTestBadge = Color::Hex(0xf4a261);

// The one anchor point serves as both minimum and maximum, so sizeDelta is the widget's real size
// and pos its pivot's offset from that point of the parent.
template <class T>
T& Widget(const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 pos,
          Vector2 size) {
    GameObject& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go.AddComponent<T>();
}

Text& Words(const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
            std::string text, int fontSize, Color colour) {
    Text& t = Widget<Text>(name, parent, anchor, {0.5f, 0.5f}, pos, size);
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = true;
    // Text takes no touches, so a tap on a word reaches the banner or card behind it.
    t.raycastTarget = false;
    return t;
}

UIImage& Shape(const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 pos,
               Vector2 size, SpriteShape shape, Color colour) {
    UIImage& image = Widget<UIImage>(name, parent, anchor, pivot, pos, size);
    image.sprite = shape;
    image.color = colour;
    return image;
}

Button& OnTap(GameObject& object, std::function<void()> fn) {
    Button& b = object.AddComponent<Button>();
    b.OnClick().AddListener(std::move(fn));
    return b;
}

// This is the clock AdSimSystem::EndOfFrame gives the stage, so the countdown and closing checks
// compare times of the same kind.
double Now() {
    return static_cast<double>(Time::UnscaledTime());
}

} // namespace

AdSimOverlay& AdSimOverlay::Create(std::shared_ptr<AdSimStage> stage) {
    GameObject& go = GameObject::Create("AdSimOverlay");
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    DontDestroyOnLoad(go);
    AdSimOverlay& overlay = go.AddComponent<AdSimOverlay>();
    overlay.m_stage = std::move(stage);
    // Banners in a layer below the full-screen advert's, whenever either came.
    for (const char* layer : {"Banners", "FullScreen"})
        GameObject::Create(layer, go.GetTransform()).AddComponent<RectTransform>().Stretch();
    // Only the banner layer is fitted to the safe area. The full-screen layer keeps the whole
    // screen for its cover and fits a child of its own instead.
    go.GetTransform().Find("Banners")->GetGameObject().GetComponent<RectTransform>()->fit =
        ScreenFit::SafeArea;
    return overlay;
}

void AdSimOverlay::OnApplicationPause(bool paused) {
    if (AdSimSystem* system = AdSimSystem::Find()) system->AppPaused(paused);
}

Button* AdSimOverlay::CloseButton() const {
    // Being active in the hierarchy matters here: when the advert goes, SyncFullScreen hides
    // m_full and leaves m_close's own flag as it was.
    if (!m_close || !m_close->ActiveInHierarchy()) return nullptr;
    return m_close->GetComponent<Button>();
}

GameObject* AdSimOverlay::FullScreenCard() const {
    if (!m_full || !m_full->ActiveInHierarchy()) return nullptr;
    // The path must match the object names given in BuildFullScreen; renaming either one makes
    // this return nullptr.
    Transform* card = m_full->GetTransform().Find("Safe/Card");
    return card ? &card->GetGameObject() : nullptr;
}

Button* AdSimOverlay::CollapseButton() const {
    // The map is ordered by id, so with several banners expanded the lowest id's button is
    // returned.
    for (const auto& [id, w] : m_banners)
        if (w.collapse && w.collapse->ActiveInHierarchy())
            return w.collapse->GetComponent<Button>();
    return nullptr;
}

ScreenInsets AdSimOverlay::StripsOf(const std::vector<AdSimStage::Banner>& banners) {
    ScreenInsets strips;
    for (const AdSimStage::Banner& b : banners) {
        const float height = b.heightDp * kUnitsPerDp;
        // Banners on one edge share its row, so the tallest counts and not the sum: 50 dp and 90
        // dp at the bottom are 75 and 135 units, and the strip is 135.
        if (b.anchor.y <= 0) strips.bottom = std::max(strips.bottom, height);
        if (b.anchor.y >= 1) strips.top = std::max(strips.top, height);
    }
    return strips;
}

void AdSimOverlay::LateUpdate() {
    if (!m_stage) return;
    SyncBanners();
    SyncFullScreen(Now());
    const ScreenInsets strips = StripsOf(m_stage->Banners());
    const float scale = GetGameObject().GetComponent<Canvas>()->ScaleFactor();
    // Strips are in canvas units until here: 75 units at a scale factor of 2 are published as 150.
    // This runs every frame, so a removed banner or a changed scale is picked up without any
    // event.
    Screen::SetAdStrips(strips.top * scale, strips.bottom * scale);
}

void AdSimOverlay::OnDestroy() {
    // The strips are held by Screen and not by this object, so they would outlive the banners if
    // not cleared.
    Screen::SetAdStrips(0, 0);
}

void AdSimOverlay::SyncBanners() {
    // Gone from the stage: gone from the screen.
    for (auto it = m_banners.begin(); it != m_banners.end();) {
        if (!m_stage->FindBanner(it->first)) {
            if (it->second.root) Destroy(*it->second.root);
            it = m_banners.erase(it);
        } else {
            ++it;
        }
    }
    // This is the safe area's size, not the display's, so a full-width banner stops at the notch.
    const Vector2 screen =
        GetTransform().Find("Banners")->GetGameObject().GetComponent<RectTransform>()->Size();
    for (const AdSimStage::Banner& b : m_stage->Banners()) {
        // An id seen for the first time gets an empty entry here, and its null root is what starts
        // the building below.
        BannerWidgets& w = m_banners[b.id];
        if (!w.root) {
            // The anchor is also the pivot, which keeps the banner inside the layer: {0.5, 0} puts
            // its bottom centre on the bottom edge. The size given here is a placeholder that is
            // replaced below in the same pass.
            UIImage& image = Shape("Banner", *GetTransform().Find("Banners"),
                                   {b.anchor.x, b.anchor.y}, {b.anchor.x, b.anchor.y}, {0, 0},
                                   {10, 10}, SpriteShape::Rectangle, kBannerColour);
            w.root = &image.GetGameObject();
            const uint64_t id = b.id;
            // The handlers hold the id and a weak pointer, so a button neither keeps the stage
            // alive nor refers to a banner record that may be gone by the time of the tap.
            std::weak_ptr<AdSimStage> stage = m_stage;
            OnTap(image.GetGameObject(), [stage, id] {
                if (auto s = stage.lock()) s->ClickBanner(id);
            });
            Transform& t = image.GetTransform();
            Shape("Badge", t, {0, 1}, {0, 1}, {4, -4}, {60, 26}, SpriteShape::RoundedRectangle,
                  kTestBadge)
                .raycastTarget = false;
            Words("BadgeText", t, {0, 1}, {34, -17}, {60, 26}, "Test", 16, Color::White());
            Text& label = Words("Label", t, {0.5f, 0.5f}, {0, 0}, {400, 60}, "", 20, kInk);
            w.label = &label;
            UIImage& collapse =
                Shape("Collapse", t, {1, 1}, {1, 1}, {-6, -6}, {52, 52}, SpriteShape::Cross, kInk);
            w.collapse = &collapse.GetGameObject();
            OnTap(collapse.GetGameObject(), [stage, id] {
                if (auto s = stage.lock()) s->Collapse(id);
            });
        }
        // A negative width means the full width of the layer; 320 dp becomes 480 units.
        const float width = b.widthDp < 0 ? screen.x : b.widthDp * kUnitsPerDp;
        // Expanded, a collapsible banner takes a large part of the screen.
        const float height = b.expanded ? 250 * kUnitsPerDp : b.heightDp * kUnitsPerDp;
        auto* rt = w.root->GetComponent<RectTransform>();
        // Size and text are set every frame for old and new banners alike, so expanding and
        // collapsing need no rebuild. Expanded, the banner is 375 units high and as wide as the
        // layer.
        rt->sizeDelta = {b.expanded ? screen.x : width, height};
        if (w.label) {
            w.label->text = fmt::format("{} {}  {}x{}", b.network, b.format,
                                        b.widthDp < 0 ? "full" : std::to_string(int(b.widthDp)),
                                        int(b.heightDp));
            if (b.expanded) w.label->text += "\n(expanded: tap X to collapse)";
            // The label is centred, so taking off 20 units leaves a margin of 10 at each side.
            w.label->GetGameObject().GetComponent<RectTransform>()->sizeDelta = {
                rt->sizeDelta.x - 20, height};
        }
        if (w.collapse) w.collapse->SetActive(b.expanded);
    }
}

// Runs once, from the first sync that finds an advert up. The widgets are then kept and hidden
// between adverts, so nothing that belongs to a single advert may be fixed here; SyncFullScreen
// fills the empty texts.
void AdSimOverlay::BuildFullScreen() {
    GameObject& go = GameObject::Create("FullScreenAd", *GetTransform().Find("FullScreen"));
    go.AddComponent<RectTransform>().Stretch();
    // The cover takes every touch that misses the card and the close button.
    go.AddComponent<UIImage>().color = Color(0.04f, 0.06f, 0.1f, 0.96f);
    m_full = &go;
    // The cover hides the whole screen; what the player reads and taps keeps
    // out of the notch, as a network's own advert does.
    GameObject& safe = GameObject::Create("Safe", go.GetTransform());
    auto& safeRect = safe.AddComponent<RectTransform>();
    safeRect.Stretch();
    safeRect.fit = ScreenFit::SafeArea;
    Transform& t = safe.GetTransform();
    UIImage& card = Shape("Card", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 560},
                          SpriteShape::RoundedRectangle, kBannerColour);
    card.cornerRadius = 28;
    std::weak_ptr<AdSimStage> stage = m_stage;
    OnTap(card.GetGameObject(), [stage] {
        if (auto s = stage.lock()) s->ClickFullScreen();
    });
    Transform& c = card.GetTransform();
    Shape("Badge", c, {0.5f, 1}, {0.5f, 1}, {0, -30}, {200, 56}, SpriteShape::RoundedRectangle,
          kTestBadge)
        .raycastTarget = false;
    Words("Badge", c, {0.5f, 1}, {0, -58}, {200, 56}, "TEST AD", 32, Color::White());
    m_fullTitle = &Words("Network", c, {0.5f, 1}, {0, -150}, {420, 60}, "", 40, kInk);
    m_fullLine = &Words("Format", c, {0.5f, 1}, {0, -210}, {420, 50}, "", 32, kInk);
    m_fullPlacement = &Words("Placement", c, {0.5f, 0.5f}, {0, -20}, {420, 80}, "", 24, kInk);
    // A placement name is one word ("GameOverStart_Rewarded_Ad"): it shrinks
    // to its line rather than break inside a word.
    m_fullPlacement->wrap = false;
    m_fullPlacement->bestFit = true;
    m_fullCountdown = &Words("Countdown", c, {0.5f, 0}, {0, 70}, {420, 50}, "", 30, kInk);
    // The close button is a child of the safe area and not of the card, so it sits in the screen's
    // corner and has a tap handler separate from the card's click.
    UIImage& close = Shape("Close", t, {1, 1}, {1, 1}, {-24, -24}, {72, 72}, SpriteShape::Circle,
                           Color::White());
    Shape("X", close.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40},
          SpriteShape::Cross, kInk)
        .raycastTarget = false;
    OnTap(close.GetGameObject(), [stage] {
        // The time is read when the tap comes, not when the button is built.
        if (auto s = stage.lock()) s->Close(Now());
    });
    m_close = &close.GetGameObject();
}

void AdSimOverlay::SyncFullScreen(double now) {
    const AdSimStage::FullScreen* ad = m_stage->Current();
    if (!ad) {
        if (m_full) m_full->SetActive(false);
        // Forgetting the serial makes the next advert write its texts afresh.
        m_shown = 0;
        return;
    }
    if (!m_full) BuildFullScreen();
    m_full->SetActive(true);
    // The title, format and placement change only with the advert, so they are written once per
    // serial. The countdown and the close button depend on the time and are set every frame below.
    if (m_shown != ad->serial) {
        m_shown = ad->serial;
        m_fullTitle->text = ad->Label();
        m_fullLine->text = ad->format;
        m_fullPlacement->text =
            ad->placement.empty() ? "Placement: (none)" : "Placement:\n" + ad->placement;
    }
    if (ad->rewarded) {
        const int left = m_stage->RewardSecondsLeft(now);
        m_fullCountdown->text =
            left > 0 ? fmt::format("Reward in {} s", left) : std::string("Reward earned");
    } else {
        m_fullCountdown->text.clear();
    }
    // The button stays hidden until the stage allows closing, and until then CloseButton returns
    // nullptr as well.
    m_close->SetActive(m_stage->CanClose(now));
}

KA_REGISTER_COMPONENT(AdSimOverlay)

} // namespace ka
