/*
 * Shows that services, scenes, prefabs and preferences without a store belong to the running
 * engine and vanish with it. Each test fills one engine in an inner block, lets it be destroyed,
 * then looks for leftovers. Tests that run in one process rely on this to start from nothing.
 */
#include "platform/android.h"
#include "platform/browser.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/review.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual int Id() const = 0;
};
struct FixedGreeter final : Greeter {
    explicit FixedGreeter(int id) : id(id) {}
    int Id() const override { return id; }
    int id;
};

TEST(ServicesTest, ScopedServicePutsBackWhatWasThereAndDiesWithItsEngine) {
    {
        Engine engine;
        EXPECT_EQ(Service<Greeter>(), nullptr);
        Services().Set<Greeter>(std::make_shared<FixedGreeter>(1));
        {
            // Replaces greeter 1 with greeter 2 until the block closes, then puts 1 back.
            ScopedService<Greeter> scoped(std::make_shared<FixedGreeter>(2));
            EXPECT_EQ(Service<Greeter>()->Id(), 2);
        }
        ASSERT_NE(Service<Greeter>(), nullptr);
        EXPECT_EQ(Service<Greeter>()->Id(), 1);
        // Setting null is how a service is removed.
        Services().Set<Greeter>(nullptr);
        EXPECT_EQ(Service<Greeter>(), nullptr);
        // Left registered on purpose, so that the engine's destruction is what has to clear it.
        Services().Set<Greeter>(std::make_shared<FixedGreeter>(3));
    }
    // Asking while no engine exists is allowed and gives null.
    EXPECT_EQ(Service<Greeter>(), nullptr);
    Engine next;
    EXPECT_EQ(Service<Greeter>(), nullptr);
}

struct NullOpener final : UrlOpener {
    // Reports success without opening anything, so a true from Browser::OpenURL shows that the
    // call reached this service; with none registered it returns false.
    bool Open(std::string_view) override { return true; }
};

// What one run of the game sets up (scenes, templates, services, values kept
// without a store) is gone for the next engine.
TEST(ServicesTest, NothingOfOneEngineReachesTheNext) {
    {
        Engine engine;
        SceneManager::Register("GamePlay", [](Scene&) {});
        ASSERT_TRUE(Prefabs::LoadText(R"({"name": "Crate"})", "crate.json"));
        Services().Set<UrlOpener>(std::make_shared<NullOpener>());
        PlayerPrefs::SetInt("CurrentLevelNo", 4); // no store: kept in this engine's memory
        EXPECT_TRUE(SceneManager::IsRegistered("GamePlay"));
        EXPECT_NE(Prefabs::Get("Crate"), nullptr);
        EXPECT_TRUE(Browser::OpenURL("https://knockabout.example/"));
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelNo"), 4);
    }
    Engine next;
    EXPECT_FALSE(SceneManager::IsRegistered("GamePlay"));
    EXPECT_EQ(Prefabs::Get("Crate"), nullptr);
    EXPECT_EQ(Service<UrlOpener>(), nullptr);
    EXPECT_FALSE(Browser::OpenURL("https://knockabout.example/"));
    EXPECT_EQ(Service<AndroidHost>(), nullptr);
    EXPECT_EQ(Service<ReviewService>(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevelNo"));
}

} // namespace
} // namespace ka
