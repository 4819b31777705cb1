#include "scenes/dev/dev_punch_keys.h"

#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui_text.h"
#include "scenes/ui/widgets.h"

#include <array>
#include <string>

namespace ka {

std::string_view DevPunchKeys::TypeName(int punchNo) {
    static constexpr std::array<std::string_view, 6> kNames{"boxer",      "web-slinger", "missiles",
                                                            "wooden arm", "giant fist",  "archer"};
    return punchNo >= 0 && punchNo < 6 ? kNames[static_cast<std::size_t>(punchNo)] : "?";
}

void DevPunchKeys::Update() {
    PunchManager* punches = PunchManager::instance.Get();
    // The splash has a punch controller of its own but no level to label.
    const bool playing = punches && UIManager::Instance.Get();
    if (label) label->GetGameObject().SetActive(playing);
    if (!punches) return;
    // Session only: the stored punch is the selection screens' to change.
    for (char key = '0'; key <= '5'; ++key)
        if (Input::GetKeyDown(key)) punches->SetCurrentPunch(key - '0');
    if (label && punches->CurrentPunchNo != m_shown) {
        m_shown = punches->CurrentPunchNo;
        label->text =
            "keys 0-5 · " + std::to_string(m_shown) + " " + std::string(TypeName(m_shown));
    }
}

DevPunchKeys& DevPunchKeys::Build() {
    Transform& canvas = NewCanvas("DevPunchKeysCanvas");
    // Under the gameplay canvas: the settings panel's dimming covers it.
    canvas.GetGameObject().GetComponent<Canvas>()->sortingOrder = -1;
    DontDestroyOnLoad(canvas.GetGameObject());
    Text& text = Label("PunchKeys", Frame("Frame", canvas).GetTransform(), {0.5f, 0}, {0, 26},
                       {500, 34}, "", 20);
    text.color = Color(1, 1, 1, 0.75f);
    text.GetGameObject().SetActive(false);
    DevPunchKeys& keys = canvas.GetGameObject().AddComponent<DevPunchKeys>();
    keys.label = &text;
    return keys;
}

KA_REGISTER_COMPONENT(DevPunchKeys)

} // namespace ka
