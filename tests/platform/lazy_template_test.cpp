// Templates built on first use: one build however many copies of the handle
// ask, nothing built by merely looking, and a component holding a list of
// them copied without disturbing the originals' shared build.

#include "platform/engine.h"
#include "platform/lazy_template.h"

#include <gtest/gtest.h>

#include <vector>

namespace ka {
namespace {

class Shelf final : public Component {
    KA_COMPONENT(Shelf)
public:
    std::vector<LazyTemplate> templates;
    void VisitFields(FieldVisitor& v) override { Field(v, "templates", templates); }
};
KA_REGISTER_COMPONENT(Shelf)

TEST(LazyTemplateTest, CopiesShareOneBuildThatRunsOnlyWhenAskedFor) {
    Engine engine;
    int builds = 0;
    GameObject& made = GameObject::Create("Level");
    const LazyTemplate lazy(LazyTemplate::Build([&]() -> Ref<GameObject> {
        ++builds;
        return &made;
    }));
    const LazyTemplate copy = lazy;
    EXPECT_TRUE(lazy.Pending());
    EXPECT_EQ(lazy.Built(), nullptr);
    EXPECT_EQ(builds, 0) << "looking builds nothing";
    EXPECT_EQ(copy.Get(), &made);
    EXPECT_EQ(lazy.Get(), &made);
    EXPECT_EQ(lazy.Built(), &made);
    EXPECT_EQ(lazy->Name(), "Level");
    EXPECT_EQ(builds, 1);

    // A build that fails is not tried again on every ask.
    const LazyTemplate failing(LazyTemplate::Build([&]() -> Ref<GameObject> {
        ++builds;
        return nullptr;
    }));
    EXPECT_FALSE(failing);
    EXPECT_FALSE(failing);
    EXPECT_FALSE(failing.Pending());
    EXPECT_EQ(builds, 2);

    // Handles made from an object, or from nothing, have nothing to build.
    EXPECT_EQ(LazyTemplate(&made).Built(), &made);
    EXPECT_FALSE(LazyTemplate(nullptr));
    EXPECT_FALSE(LazyTemplate());
}

TEST(LazyTemplateTest, InstantiatingAHolderBuildsItsTemplatesAndLeavesTheOriginalsShared) {
    Engine engine;
    GameObject& level = GameObject::Create("Level");
    int builds = 0;
    GameObject& holder = GameObject::Create("Holder");
    Shelf& shelf = holder.AddComponent<Shelf>();
    shelf.templates.emplace_back(LazyTemplate::Build([&]() -> Ref<GameObject> {
        ++builds;
        return &level;
    }));
    const LazyTemplate original = shelf.templates[0];

    GameObject& copy = Instantiate(holder);
    Shelf* copied = copy.GetComponent<Shelf>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->templates.size(), 1u);
    EXPECT_EQ(copied->templates[0].Built(), &level);
    EXPECT_EQ(original.Built(), &level) << "the copy built the one the original shares";
    EXPECT_EQ(builds, 1);
    // Emptying the copy's handle leaves the original's.
    copied->templates[0] = nullptr;
    EXPECT_EQ(shelf.templates[0].Get(), &level);
}

} // namespace
} // namespace ka
