#pragma once
// What the toasts on the screen say, oldest first: the label of each live
// copy of the toast prefab. Main thread.

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui_text.h"

#include <string>
#include <vector>

namespace ka::test {

inline std::vector<std::string> ToastsOnScreen() {
    std::vector<std::string> out;
    for (const auto& go : SceneManager::ActiveScene().Objects()) {
        if (go->Name() != "ToastMessagePrefab(Clone)" || !go->ActiveInHierarchy()) continue;
        const Transform& box = *go->GetTransform().GetChild(0);
        if (const Text* label = box.GetChild(0)->GetChild(0)->GetGameObject().GetComponent<Text>())
            out.push_back(label->text);
    }
    return out;
}

} // namespace ka::test
