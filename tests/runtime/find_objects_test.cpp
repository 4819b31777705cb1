// Lookups by type: FindObjectsOfType reads lists the engine keeps as
// components come and go, and GetComponent's type check remembers its
// answers. Both must say exactly what a walk of every object with
// dynamic_cast says, whatever happened to the scene in between.

#include "platform/engine.h"
#include "runtime/engine_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ka {
namespace {

class Shape : public Component {
    KA_COMPONENT(Shape)
};
class Round final : public Shape {
    KA_COMPONENT(Round)
};
class Other final : public Component {
    KA_COMPONENT(Other)
};
// Wakes with a component of its own on the same object, so the list grows
// from inside a hook.
class Grower final : public Component {
    KA_COMPONENT(Grower)
public:
    void Awake() override { GetGameObject().AddComponent<Round>(); }
};

/// What FindObjectsOfType means, the slow way: every object of the live
/// scenes in order, its components in order, checked with dynamic_cast.
template <class T> std::vector<T*> Walk(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : LiveScenes())
        for (const auto& go : s->Objects())
            if (includeInactive || go->ActiveInHierarchy())
                for (Component* c : go->GetComponents<Component>())
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T> void ExpectSameAsWalk(const std::string& step) {
    for (bool inactive : {false, true}) {
        EXPECT_EQ(FindObjectsOfType<T>(inactive), Walk<T>(inactive))
            << "after: " << step << (inactive ? " (inactive included)" : "");
        std::vector<T*> first = Walk<T>(inactive);
        EXPECT_EQ(FindObjectOfType<T>(inactive), first.empty() ? nullptr : first.front())
            << "after: " << step;
    }
}

TEST(FindObjectsTest, ListsMatchAWalkOfTheScenesThroughEveryKindOfChange) {
    Engine engine;
    SceneManager::Register("Next",
                           [](Scene&) { GameObject::Create("built").AddComponent<Round>(); });
    // Asked before anything exists, so every later change goes through the
    // kept lists rather than the first walk that fills them.
    EXPECT_TRUE(FindObjectsOfType<Shape>().empty());
    EXPECT_TRUE(FindObjectsOfType<Round>().empty());

    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& child = GameObject::Create("child", a.GetTransform());
    Shape* plain = nullptr;
    Round* later = nullptr;
    GameObject* clone = nullptr;

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"components on three objects",
         [&] {
             b.AddComponent<Round>();
             plain = &a.AddComponent<Shape>();
             child.AddComponent<Round>();
             a.AddComponent<Other>();
         }},
        {"a component added to an earlier object comes before later objects'",
         [&] { later = &a.AddComponent<Round>(); }},
        {"a hook adds a component while its object wakes",
         [&] { GameObject::Create("grows").AddComponent<Grower>(); }},
        {"a parent switched off hides its child", [&] { a.SetActive(false); }},
        {"and on again", [&] { a.SetActive(true); }},
        {"a disabled component is still found", [&] { later->SetEnabled(false); }},
        {"an object made inactive before its components",
         [&] {
             GameObject& off = GameObject::Create("off");
             off.SetActive(false);
             off.AddComponent<Round>();
         }},
        {"a component queued for destruction is not found", [&] { Destroy(*plain); }},
        {"the frame ends and it goes", [&] { engine.Step(0.016f); }},
        {"a copy of a tree", [&] { clone = &Instantiate(a); }},
        {"an object moved to the persistent scene goes after the active scene's",
         [&] { DontDestroyOnLoad(b); }},
        {"new objects in the active scene still come first",
         [&] { GameObject::Create("new").AddComponent<Shape>(); }},
        {"an object destroyed with its children",
         [&] {
             Destroy(*clone);
             engine.Step(0.016f);
         }},
        {"an object in the template scene is never found",
         [&] {
             GameObject::CreateIn(*engine.Core().templateScene, "template").AddComponent<Round>();
         }},
        {"a scene load replaces the active scene's objects",
         [&] {
             SceneManager::LoadScene("Next");
             engine.Step(0.016f);
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        ExpectSameAsWalk<Shape>(name);
        ExpectSameAsWalk<Round>(name);
        ExpectSameAsWalk<Other>(name);
    }
}

TEST(FindObjectsTest, AFirstQuestionAfterTheSceneIsBuiltFindsWhatIsAlreadyThere) {
    Engine engine;
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Round>();
    GameObject::Create("b", a.GetTransform()).AddComponent<Shape>();
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<Round>();
    DontDestroyOnLoad(kept);
    GameObject::Create("after").AddComponent<Shape>();
    ExpectSameAsWalk<Shape>("built before any question");
}

TEST(FindObjectsTest, ForEachVisitsWhatFindObjectsOfTypeReports) {
    Engine engine;
    GameObject::Create("a").AddComponent<Round>();
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Shape>();
    off.SetActive(false);
    GameObject::Create("c").AddComponent<Shape>();
    std::vector<Shape*> visited;
    ForEachObjectOfType<Shape>([&](Shape& s) { visited.push_back(&s); });
    EXPECT_EQ(visited, FindObjectsOfType<Shape>());
    visited.clear();
    ForEachObjectOfType<Shape>([&](Shape& s) { visited.push_back(&s); }, true);
    EXPECT_EQ(visited, FindObjectsOfType<Shape>(true));
}

// Many classes, so the remembered answers share slots and push each other
// out: a shared slot may cost a dynamic_cast, never a wrong answer.
template <int N> class Leaf final : public Shape { KA_COMPONENT(Leaf) };
// A subclass that keeps its parent's registration: told apart by its real
// class, not by anything it inherited.
class QuietRound final : public Shape {
public:
    const char* TypeName() const override { return "Shape"; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<QuietRound>(*this);
    }
};

// One function per leaf, kept out of line: folded into one body, the 150
// leaves made a single function that took a compiler minutes to optimise.
template <int N> [[gnu::noinline]] void AddLeaf(GameObject& go) {
    go.AddComponent<Leaf<N>>();
}
template <int... N> void AddLeaves(GameObject& go, std::integer_sequence<int, N...>) {
    (AddLeaf<N>(go), ...);
}
// What a leaf's lookups answer, asked through its own type; the checks
// themselves are one function, so 150 leaves instantiate only the lookups.
struct LeafAnswer {
    const Component* found;
    std::size_t count;
};
template <int N> [[gnu::noinline]] LeafAnswer AskLeaf(const GameObject& go) {
    return {go.GetComponent<Leaf<N>>(), go.GetComponents<Leaf<N>>().size()};
}
template <int... N> void ExpectLeaves(GameObject& go, std::integer_sequence<int, N...>) {
    // Each asked twice: the second answer comes from what the first left.
    const std::vector<Component*> all = go.GetComponents<Component>();
    using Ask = LeafAnswer (*)(const GameObject&);
    static constexpr Ask kAsks[] = {&AskLeaf<N>...};
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t n = 0; n < std::size(kAsks); ++n) {
            const LeafAnswer answer = kAsks[n](go);
            EXPECT_EQ(answer.found, all[n + 1]) << "leaf " << n;
            EXPECT_EQ(answer.count, 1u) << "leaf " << n;
        }
}

TEST(FindObjectsTest, TypeChecksStayRightAcrossManyClassesAndSubclasses) {
    Engine engine;
    GameObject& go = GameObject::Create("many");
    go.AddComponent<Other>();
    constexpr auto kLeaves = std::make_integer_sequence<int, 150>{};
    AddLeaves(go, kLeaves);
    ExpectLeaves(go, kLeaves);
    EXPECT_EQ(go.GetComponents<Shape>().size(), 150u);
    EXPECT_EQ(go.GetComponent<Round>(), nullptr);

    GameObject& pair = GameObject::Create("pair");
    Shape& shape = pair.AddComponent<Shape>();
    QuietRound& quiet = pair.AddComponent<QuietRound>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(pair.GetComponent<QuietRound>(), &quiet);
        EXPECT_EQ(pair.GetComponent<Shape>(), &shape);
        EXPECT_EQ(pair.GetComponents<Shape>().size(), 2u);
        EXPECT_EQ(ComponentAs<QuietRound>(static_cast<Component*>(&shape)), nullptr);
        const Component* constQuiet = &quiet;
        EXPECT_EQ(ComponentAs<QuietRound>(constQuiet), &quiet);
    }
}

} // namespace
} // namespace ka
