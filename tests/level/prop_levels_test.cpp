#include "gameplay/enemy.h"
#include "gameplay/prop_script.h"
#include "level/level_data.h"
#include "platform/collider.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "runtime/assets_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ka {
namespace {

/// Where the gameplay camera stands.
constexpr Vector3 kCamera{0, 4.5f, -8};

/// The first thing the aim ray meets on its way from the camera to `target`.
GameObject* FirstInTheWay(const Vector3& target) {
    const Vector3 d = target - kCamera;
    RaycastHit hit;
    if (!Physics::Raycast({kCamera, d.Normalized()}, hit, d.Magnitude() + 1)) return nullptr;
    return &hit.collider->GetGameObject();
}

// Guards the levels built around props: an enemy that must be reached
// through a prop is out of the aim ray's reach until the prop is dealt with.
TEST(PropLevelsTest, EnemiesBehindPropsAreOutOfReachUntilThePropGives) {
    Engine engine;
    const std::filesystem::path assets = ka::SourceDirectory() / "assets";
    for (const std::string& error : Prefabs::LoadDirectory(assets / "prefabs"))
        ADD_FAILURE() << error;
    if (!Prefabs::Get("Enemy"))
        GTEST_SKIP() << "no \"Enemy\" template in assets/prefabs yet; levels not checked";
    for (const std::string& error : Prefabs::LoadDirectory(assets / "levels"))
        ADD_FAILURE() << error;

    struct Case {
        const char* level;
        std::vector<int> shielded; ///< the enemies (by list index) behind the props
        const char* shield;        ///< the tag of what stands in the way
        bool givesWay;             ///< touching the props clears the way
    };
    const Case cases[] = {
        {"Level 13", {0, 1, 2}, "Prop", true},
        {"Level 14", {0, 1, 2}, "Hitable", false},
        {"Level 15", {0, 1}, "Prop", true},
    };
    for (const Case& c : cases) {
        GameObject* tmpl = Prefabs::Get(c.level);
        ASSERT_NE(tmpl, nullptr) << c.level;
        GameObject& level = Instantiate(*tmpl);
        engine.Step(1.0f / 60); // colliders into the world
        const LevelData& data = *level.GetComponent<LevelData>();
        auto limbs = [&](int i) {
            std::vector<Collider*> out;
            for (Collider* col :
                 data.Enemies.at(i)->GetGameObject().GetComponentsInChildren<Collider>())
                if (col->GetGameObject().CompareTag("Enemy") && !col->IsTrigger())
                    out.push_back(col);
            return out;
        };
        for (int i : c.shielded) {
            ASSERT_FALSE(limbs(i).empty()) << c.level << " enemy " << i;
            for (Collider* limb : limbs(i)) {
                GameObject* first = FirstInTheWay(limb->GetBounds().center);
                ASSERT_NE(first, nullptr) << c.level << " enemy " << i;
                EXPECT_TRUE(first->CompareTag(c.shield))
                    << c.level << " enemy " << i << ": " << first->Name() << " is in the way";
            }
        }
        if (c.givesWay) {
            for (PropScript* prop : level.GetComponentsInChildren<PropScript>())
                if (prop->isGlass) prop->DoTask();
            engine.Step(1.0f / 60);
            for (int i : c.shielded) {
                bool reached = false;
                for (Collider* limb : limbs(i)) {
                    GameObject* first = FirstInTheWay(limb->GetBounds().center);
                    reached = reached || (first && first->CompareTag("Enemy"));
                }
                EXPECT_TRUE(reached) << c.level << " enemy " << i << " still out of reach";
            }
        }
        Destroy(level);
        engine.Step(1.0f / 60);
    }
}

} // namespace
} // namespace ka
