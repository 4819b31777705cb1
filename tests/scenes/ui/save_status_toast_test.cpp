// The toast that says progress cannot be saved waits while a full-screen
// advert would hide it, and shows once it has closed.

#include "scenes/ui/save_status_toast.h"

#include "ads/networks/google_admob_controller.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "player/toast_texts.h"
#include "runtime/assets_directory.h"
#include "support/toasts_on_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

TEST(SaveStatusToast, WaitsForTheAdvertOnTheScreenAndSaysOnlyTheLatestNews) {
    Engine engine;
    const PrefabResult toast =
        Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json");
    ASSERT_TRUE(toast) << toast.error;
    SaveStatusToast& say = SaveStatusToast::Install();
    EXPECT_EQ(&SaveStatusToast::Install(), &say) << "one per engine";

    say.Say(false);
    EXPECT_EQ(test::ToastsOnScreen(), std::vector<std::string>{toast_texts::kProgressNotSaved});
    for (int i = 0; i < 200; ++i)
        engine.Step(1.0f / 60);
    EXPECT_TRUE(test::ToastsOnScreen().empty());

    // An app-open advert holds the screen (no controller: no pending clear).
    GoogleAdMobController::ShowingAd = true;
    say.Say(false);
    say.Say(true);
    for (int i = 0; i < 30; ++i)
        engine.Step(1.0f / 60);
    EXPECT_TRUE(test::ToastsOnScreen().empty()) << "under the advert nobody would read it";
    GoogleAdMobController::ShowingAd = false;
    engine.Step(1.0f / 60);
    EXPECT_EQ(test::ToastsOnScreen(), std::vector<std::string>{toast_texts::kProgressSavedAgain});
}

} // namespace
} // namespace ka
