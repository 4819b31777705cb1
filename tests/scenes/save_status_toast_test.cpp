// The toast that says progress cannot be saved waits while a full-screen
// advert would hide it, and shows once it has closed.

#include "scenes/save_status_toast.h"

#include "ads/networks/google_admob_controller.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "player/toast_texts.h"
#include "runtime/assets_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& go : SceneManager::ActiveScene().Objects()) {
        if (go->Name() != "ToastMessagePrefab(Clone)" || !go->ActiveInHierarchy()) continue;
        const Transform& box = *go->GetTransform().GetChild(0);
        if (const Text* label = box.GetChild(0)->GetChild(0)->GetGameObject().GetComponent<Text>())
            out.push_back(label->text);
    }
    return out;
}

TEST(SaveStatusToast, WaitsForTheAdvertOnTheScreenAndSaysOnlyTheLatestNews) {
    Engine engine;
    const PrefabResult toast =
        Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json");
    ASSERT_TRUE(toast) << toast.error;
    SaveStatusToast& say = SaveStatusToast::Install();
    EXPECT_EQ(&SaveStatusToast::Install(), &say) << "one per engine";

    say.Say(false);
    EXPECT_EQ(Toasts(), std::vector<std::string>{toast_texts::kProgressNotSaved});
    for (int i = 0; i < 200; ++i)
        engine.Step(1.0f / 60);
    EXPECT_TRUE(Toasts().empty());

    // An app-open advert holds the screen (no controller: no pending clear).
    GoogleAdMobController::ShowingAd = true;
    say.Say(false);
    say.Say(true);
    for (int i = 0; i < 30; ++i)
        engine.Step(1.0f / 60);
    EXPECT_TRUE(Toasts().empty()) << "under the advert nobody would read it";
    GoogleAdMobController::ShowingAd = false;
    engine.Step(1.0f / 60);
    EXPECT_EQ(Toasts(), std::vector<std::string>{toast_texts::kProgressSavedAgain});
}

} // namespace
} // namespace ka
