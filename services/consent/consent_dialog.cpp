/*
 * Builds the consent form out of UI objects and turns the player's taps into one list of granted
 * purposes. Open creates the canvas, the dim cover and two cards, the main page and the page of
 * switches, which take turns showing. Buttons reach the dialog through the methods named in
 * RegisterMethods. Accept, Decline and SaveChoices end in Answer, which destroys the form and then
 * calls back. The purposes, their on flags and the switch widgets are parallel arrays sharing one
 * index, so they must keep the same length and order.
 */
#include "services/consent/consent_dialog.h"

#include "platform/ui.h"

#include <string>

namespace ka {
namespace {

const Color kCard = Color::Hex(0xf8f9fb);
const Color kInk = Color::Hex(0x2b2d42);
const Color kMuted = Color::Hex(0x6c757d);
const Color kAccept = Color::Hex(0x2a6fdb);
const Color kDecline = Color::Hex(0xd9dee7);
const Color kSwitchOn = Color::Hex(0x2a6fdb);
const Color kSwitchOff = Color::Hex(0xb8c0cc);
/// Above the game's canvases and the adverts drawn over them.
constexpr int32_t kSortingOrder = 2000;
constexpr float kRow = 52;

RectTransform& Place(GameObject& go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

Text& Words(const char* name, Transform& parent, Vector2 pos, Vector2 size, std::string text,
            int fontSize, bool bold, Color colour) {
    GameObject& go = GameObject::Create(name, parent);
    // Hung from the parent's top edge, so a lower line has a more negative y.
    Place(go, {0.5f, 1}, pos, size);
    Text& t = go.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

// Binds the tap by name: `method` has to match a string added in RegisterMethods, and the dialog
// is the object it is called on.
Button& Calls(GameObject& go, ConsentDialog& dialog, const char* method) {
    Button& button = go.AddComponent<Button>();
    UiCall call;
    call.target = &dialog;
    call.method = method;
    button.onClick.push_back(call);
    return button;
}

Button& Choice(const char* name, Transform& parent, Vector2 pos, Vector2 size, const char* label,
               Color fill, Color ink, ConsentDialog& dialog, const char* method) {
    GameObject& go = GameObject::Create(name, parent);
    // Hung from the bottom edge, so the buttons keep their place there however tall the card grows
    // with its purposes.
    Place(go, {0.5f, 0}, pos, size);
    UIImage& shape = go.AddComponent<UIImage>();
    shape.sprite = SpriteShape::RoundedRectangle;
    // Half the height rounds the ends fully: a button 76 high gets a radius of 38.
    shape.cornerRadius = size.y / 2;
    shape.color = fill;
    Button& button = Calls(go, dialog, method);
    GameObject& text = GameObject::Create("Text", go.GetTransform());
    text.AddComponent<RectTransform>().Stretch();
    Text& t = text.AddComponent<Text>();
    t.text = label;
    t.fontSize = size.y >= 70 ? 32 : 26;
    t.bold = true;
    t.color = ink;
    t.raycastTarget = false;
    return button;
}

GameObject& Card(const char* name, Transform& parent, Vector2 size) {
    GameObject& card = GameObject::Create(name, parent);
    Place(card, {0.5f, 0.5f}, {0, 0}, size);
    UIImage& shape = card.AddComponent<UIImage>();
    shape.sprite = SpriteShape::RoundedRectangle;
    shape.cornerRadius = 28;
    shape.color = kCard;
    return card;
}

} // namespace

// The views point at string literals, so a caller may keep them. A number outside 1 to 11 gets a
// general wording instead of an empty row.
std::string_view ConsentDialog::PurposeName(int purpose) {
    // The eleven purposes of the IAB transparency and consent framework.
    switch (purpose) {
    case 1:
        return "在设备上存储和读取信息";
    case 2:
        return "使用有限的数据选择广告";
    case 3:
        return "建立个性化广告档案";
    case 4:
        return "根据档案展示个性化广告";
    case 5:
        return "建立个性化内容档案";
    case 6:
        return "根据档案展示个性化内容";
    case 7:
        return "衡量广告效果";
    case 8:
        return "衡量内容效果";
    case 9:
        return "通过统计了解受众";
    case 10:
        return "开发和改进服务";
    case 11:
        return "使用有限的数据选择内容";
    default:
        return "其他用途";
    }
}

void ConsentDialog::RegisterMethods(MethodTable<ConsentDialog>& t) {
    t.Add("Accept", &ConsentDialog::Accept)
        .Add("Decline", &ConsentDialog::Decline)
        .Add("ManageOptions", &ConsentDialog::ManageOptions)
        .Add("Back", &ConsentDialog::Back)
        .Add<int>("TogglePurpose", &ConsentDialog::TogglePurpose)
        .Add("SaveChoices", &ConsentDialog::SaveChoices);
}

ConsentDialog& ConsentDialog::Open(const std::vector<int>& purposes, bool underAge,
                                   std::function<void(std::vector<int> granted)> answered) {
    GameObject& root = GameObject::Create("ConsentDialog");
    DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    ConsentDialog& dialog = root.AddComponent<ConsentDialog>();
    dialog.answered = std::move(answered);
    dialog.m_purposes = purposes;
    // Nothing is granted until the player says so.
    dialog.m_on.assign(purposes.size(), false);

    // The dim cover catches every touch meant for the game beneath.
    GameObject& dim = GameObject::Create("Dim", root.GetTransform());
    dim.AddComponent<RectTransform>().Stretch();
    dim.AddComponent<UIImage>().color = Color(0, 0, 0, 0.6f);
    GameObject& frame = GameObject::Create("Frame", dim.GetTransform());
    auto& frameRect = frame.AddComponent<RectTransform>();
    frameRect.Stretch();
    // Only the frame is fitted to the UI area; the cover around it still stretches over the whole
    // canvas, so touches outside the cards are caught too.
    frameRect.fit = ScreenFit::UiArea;

    GameObject& card = Card("Card", frame.GetTransform(), {480, 600});
    dialog.m_main = &card;
    Transform& c = card.GetTransform();
    Words("Title", c, {0, -56}, {430, 56}, "我们重视您的隐私", 36, true, kInk);
    std::string body = "Knockabout 和我们的广告合作伙伴希望在您的设备上存储和读取信息，"
                       "用于个性化广告、衡量广告效果和改进服务。";
    if (underAge) body += "\n您未满同意年龄：不会向您展示个性化广告。";
    Words("Body", c, {0, -200}, {420, 200}, body, 24, false, kInk).alignment =
        TextAnchor::UpperLeft;
    Words("Purposes", c, {0, -336}, {420, 64},
          "共 " + std::to_string(purposes.size()) + " 项用途，可在“管理选项”中逐项查看和选择。", 20,
          false, kMuted)
        .alignment = TextAnchor::UpperLeft;
    dialog.ManageButton = &Choice("Manage", c, {0, 140}, {260, 56}, "管理选项", kCard, kAccept,
                                  dialog, "ManageOptions");
    dialog.DeclineButton =
        &Choice("Decline", c, {-110, 50}, {190, 76}, "拒绝", kDecline, kInk, dialog, "Decline");
    dialog.AcceptButton = &Choice("Accept", c, {110, 50}, {190, 76}, "同意", kAccept,
                                  Color::White(), dialog, "Accept");

    const float rows = static_cast<float>(purposes.size());
    // Each purpose adds one row of 52 to the height. With eleven the card is 236 + 11 * 52 = 808
    // high and the last row is at y = -140 - 10 * 52 = -660, which leaves 148 below it for Back
    // and Save. Any count above zero leaves the same 148.
    GameObject& manage = Card("Options", frame.GetTransform(), {480, 236 + rows * kRow});
    dialog.m_manage = &manage;
    Transform& m = manage.GetTransform();
    Words("Title", m, {0, -50}, {430, 50}, "管理选项", 34, true, kInk);
    Words("Ask", m, {0, -92}, {430, 30}, "逐项选择您同意的用途", 22, false, kMuted);
    for (std::size_t i = 0; i < purposes.size(); ++i) {
        const float y = -140 - kRow * static_cast<float>(i);
        Text& name = Words("Purpose", m, {-60, y}, {320, kRow - 6},
                           std::string(PurposeName(purposes[i])), 22, false, kInk);
        name.alignment = TextAnchor::MiddleLeft;
        // One line only: a long name shrinks to the width of 320 instead of wrapping into the next
        // row.
        name.wrap = false;
        name.bestFit = true;
        GameObject& toggle = GameObject::Create("Switch", m);
        Place(toggle, {0.5f, 1}, {170, y}, {92, 42});
        UIImage& fill = toggle.AddComponent<UIImage>();
        fill.sprite = SpriteShape::RoundedRectangle;
        fill.cornerRadius = 21;
        Button& button = toggle.AddComponent<Button>();
        UiCall call;
        call.target = &dialog;
        call.method = "TogglePurpose";
        call.argument = UiCallArg::Int;
        // The argument is the position in the list, not the purpose number: with purposes {1, 3,
        // 4} the second switch sends 1, and TogglePurpose flips purpose 3.
        call.intArgument = static_cast<int32_t>(i);
        button.onClick.push_back(call);
        GameObject& label = GameObject::Create("Text", toggle.GetTransform());
        label.AddComponent<RectTransform>().Stretch();
        Text& t = label.AddComponent<Text>();
        t.fontSize = 22;
        t.bold = true;
        t.color = Color::White();
        t.raycastTarget = false;
        dialog.PurposeSwitches.emplace_back(&button);
        dialog.m_switchFill.emplace_back(&fill);
        dialog.m_switchText.emplace_back(&t);
        // Sets the first colour and word from m_on. It has to follow the appends above, since
        // ShowSwitch looks the widgets up at this index.
        dialog.ShowSwitch(i);
    }
    dialog.BackButton =
        &Choice("Back", m, {-110, 40}, {190, 72}, "返回", kDecline, kInk, dialog, "Back");
    dialog.SaveButton = &Choice("Save", m, {110, 40}, {190, 72}, "保存选择", kAccept,
                                Color::White(), dialog, "SaveChoices");
    manage.SetActive(false);
    return dialog;
}

// Grants the whole list whatever the switches say; choices made on the manage page count only
// through SaveChoices.
void ConsentDialog::Accept() {
    Answer(m_purposes);
}

void ConsentDialog::Decline() {
    Answer({});
}

void ConsentDialog::ManageOptions() {
    if (m_main) m_main->SetActive(false);
    if (m_manage) m_manage->SetActive(true);
}

// The switches are left as they are, so the player finds the same choices on returning to the
// manage page.
void ConsentDialog::Back() {
    if (m_manage) m_manage->SetActive(false);
    if (m_main) m_main->SetActive(true);
}

void ConsentDialog::TogglePurpose(int index) {
    // An index that fits no purpose changes nothing; ShowSwitch does no range check of its own.
    if (index < 0 || static_cast<std::size_t>(index) >= m_on.size()) return;
    const auto i = static_cast<std::size_t>(index);
    m_on[i] = !m_on[i];
    ShowSwitch(i);
}

bool ConsentDialog::PurposeOn(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_on.size() &&
           m_on[static_cast<std::size_t>(index)];
}

// Granted purposes keep the order they were asked in. With every switch off the list is empty, the
// same answer as Decline.
void ConsentDialog::SaveChoices() {
    std::vector<int> granted;
    for (std::size_t i = 0; i < m_purposes.size(); ++i)
        if (m_on[i]) granted.push_back(m_purposes[i]);
    Answer(std::move(granted));
}

void ConsentDialog::ShowSwitch(std::size_t index) {
    const bool on = m_on[index];
    if (UIImage* fill = m_switchFill[index].Get()) fill->color = on ? kSwitchOn : kSwitchOff;
    if (Text* text = m_switchText[index].Get()) text->text = on ? "开" : "关";
}

// Only the first answer counts: m_done stops a second tap from calling back again. The callback is
// moved into a local before Destroy, and after that only locals are used, so the call does not
// depend on the dialog still existing.
void ConsentDialog::Answer(std::vector<int> granted) {
    if (m_done) return;
    m_done = true;
    auto then = std::move(answered);
    answered = nullptr;
    Destroy(GetGameObject());
    if (then) then(std::move(granted));
}

KA_REGISTER_COMPONENT(ConsentDialog)

} // namespace ka
