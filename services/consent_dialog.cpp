/*
 * Builds a modal accept-or-decline form from engine objects and turns the first button press into
 * one callback. Open creates the canvas, a dim cover, the card, its texts and its two buttons.
 * Each button carries a target and a method name, which RegisterMethods maps to Accept or Decline.
 * Both end in Answer, which latches the result, hands the root object to Destroy and only then
 * calls the function given to Open.
 */
#include "services/consent_dialog.h"

#include "platform/ui.h"

#include <string>

namespace ka {
namespace {

const Color kCard = Color::Hex(0xf8f9fb);
const Color kInk = Color::Hex(0x2b2d42);
const Color kAccept = Color::Hex(0x2a6fdb);
const Color kDecline = Color::Hex(0xd9dee7);
/// Above the game's canvases and the adverts drawn over them.
constexpr int32_t kSortingOrder = 2000;

// Adds the RectTransform itself, so callers pass an object they have just created.
RectTransform& Place(GameObject& go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// Positions are measured from the top centre of the parent, so callers pass negative y values to
// move down the card.
Text& Words(const char* name, Transform& parent, Vector2 pos, Vector2 size, std::string text,
            int fontSize, bool bold, Color colour) {
    GameObject& go = GameObject::Create(name, parent);
    Place(go, {0.5f, 1}, pos, size);
    Text& t = go.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = colour;
    // The label takes no touches, so it cannot get in the way of what lies under it.
    t.raycastTarget = false;
    return t;
}

Button& Choice(const char* name, Transform& parent, Vector2 pos, const char* label, Color fill,
               Color ink, ConsentDialog& dialog, const char* method) {
    GameObject& go = GameObject::Create(name, parent);
    Place(go, {0.5f, 0}, pos, {190, 76});
    UIImage& shape = go.AddComponent<UIImage>();
    shape.sprite = SpriteShape::RoundedRectangle;
    // Half of the 76 height, which rounds the ends into full half circles.
    shape.cornerRadius = 38;
    shape.color = fill;
    Button& button = go.AddComponent<Button>();
    UiCall call;
    call.target = &dialog;
    // The method is stored by name, so it must match an entry added in RegisterMethods or the
    // press finds nothing to call.
    call.method = method;
    button.onClick.push_back(call);
    GameObject& text = GameObject::Create("Text", go.GetTransform());
    text.AddComponent<RectTransform>().Stretch();
    Text& t = text.AddComponent<Text>();
    t.text = label;
    t.fontSize = 32;
    t.bold = true;
    t.color = ink;
    t.raycastTarget = false;
    return button;
}

// Purposes {1, 3, 4} become "1, 3, 4"; an empty vector gives an empty string.
std::string PurposeList(const std::vector<int>& purposes) {
    std::string list;
    for (int p : purposes) {
        if (!list.empty()) list += ", ";
        list += std::to_string(p);
    }
    return list;
}

} // namespace

void ConsentDialog::RegisterMethods(MethodTable<ConsentDialog>& t) {
    t.Add("Accept", &ConsentDialog::Accept).Add("Decline", &ConsentDialog::Decline);
}

ConsentDialog& ConsentDialog::Open(const std::vector<int>& purposes, bool underAge,
                                   std::function<void(bool accepted)> answered) {
    GameObject& root = GameObject::Create("ConsentDialog");
    DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    ConsentDialog& dialog = root.AddComponent<ConsentDialog>();
    dialog.answered = std::move(answered);

    // The dim cover catches every touch meant for the game beneath.
    GameObject& dim = GameObject::Create("Dim", root.GetTransform());
    dim.AddComponent<RectTransform>().Stretch();
    dim.AddComponent<UIImage>().color = Color(0, 0, 0, 0.6f);

    GameObject& card = GameObject::Create("Card", dim.GetTransform());
    Place(card, {0.5f, 0.5f}, {0, 0}, {480, 560});
    UIImage& cardShape = card.AddComponent<UIImage>();
    cardShape.sprite = SpriteShape::RoundedRectangle;
    cardShape.cornerRadius = 28;
    cardShape.color = kCard;
    Transform& c = card.GetTransform();
    Words("Title", c, {0, -56}, {430, 56}, "我们重视您的隐私", 36, true, kInk);
    Words("Subtitle", c, {0, -100}, {430, 34}, "Your privacy choices", 24, false, kInk);
    std::string body = "Knockabout 和我们的广告合作伙伴希望在您的设备上存储和读取信息，"
                       "用于个性化广告、衡量广告效果和改进服务。";
    // Being under age only adds this sentence; the buttons and the answers they give stay the
    // same.
    if (underAge) body += "\n您未满同意年龄：不会向您展示个性化广告。";
    Words("Body", c, {0, -230}, {420, 210}, body, 24, false, kInk).alignment =
        TextAnchor::UpperLeft;
    Words("Purposes", c, {0, -390}, {420, 34}, "TCF 用途: " + PurposeList(purposes), 20, false,
          Color::Hex(0x6c757d));
    dialog.DeclineButton =
        &Choice("Decline", c, {-110, 50}, "拒绝", kDecline, kInk, dialog, "Decline");
    dialog.AcceptButton =
        &Choice("Accept", c, {110, 50}, "同意", kAccept, Color::White(), dialog, "Accept");
    return dialog;
}

void ConsentDialog::Accept() {
    Answer(true);
}

void ConsentDialog::Decline() {
    Answer(false);
}

void ConsentDialog::Answer(bool accepted) {
    // Only the first answer counts: a further press that arrives before the object is gone changes
    // nothing.
    if (m_done) return;
    m_done = true;
    // Moved to a local so that the call below does not depend on a member of an object already
    // handed to Destroy.
    auto then = std::move(answered);
    answered = nullptr;
    Destroy(GetGameObject());
    if (then) then(accepted);
}

KA_REGISTER_COMPONENT(ConsentDialog)

} // namespace ka
