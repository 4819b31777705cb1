/*
 * Checks the loader that turns JSON files into template objects, and the copies made from them.
 * Text, a file or a directory goes in; a template kept in the template scene and found by its name
 * comes out, or an error naming the place of the fault. Instantiate then makes live copies whose
 * inner references point at their own parts. The tests cover good loads, placed templates, faulty
 * input, limits on nesting and numbers, and ownership of names, and end by loading the assets
 * themselves. Every test makes its own Engine first, and PrefabPuncher stands in as the component
 * whose fields the JSON fills.
 */
#include "platform/engine.h"
#include "platform/prefab.h"
#include "runtime/assets_directory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ka {
namespace {

// Has a field of each kind the tests fill from JSON: a number, a list of integers, and references
// to a transform, a component and an object. One path can serve all three references, since the
// type of the field decides what is taken from the object: "Arm/Fist" gives its Transform to
// `fist` and its PrefabPuncher to `partner`.
class PrefabPuncher final : public Component {
    KA_COMPONENT(PrefabPuncher)
public:
    float mass = 1;
    std::vector<int32_t> levels;
    Ref<Transform> fist;
    Ref<PrefabPuncher> partner;
    Ref<GameObject> body;
    // Shared by all instances and tests, so a test that counts has to set it to zero first.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    // The names given here are the keys accepted under "fields" in the JSON. A key that is not
    // listed makes the load fail with "no such field".
    void VisitFields(FieldVisitor& v) override {
        Field(v, "mass", mass);
        Field(v, "levels", levels);
        Field(v, "fist", fist);
        Field(v, "partner", partner);
        Field(v, "body", body);
    }
};
// The loader finds component types by their registered name; an unregistered one is refused as an
// unknown component type.
KA_REGISTER_COMPONENT(PrefabPuncher)

class PrefabMarker final : public Component {
    // Has no fields. It comes before the puncher on the fist, so a reference to a PrefabPuncher
    // must be matched by type and not take the first component it meets. It also serves as a
    // component that does not fit `partner`.
    KA_COMPONENT(PrefabMarker)
};
KA_REGISTER_COMPONENT(PrefabMarker)

constexpr const char* kBoxer = R"({
  "name": "Boxer", "tag": "Enemy", "layer": "Enemy",
  "position": {"x": 1, "y": 2, "z": 3}, "rotation": {"y": 90},
  "components": [{"type": "PrefabPuncher", "fields": {
      "mass": 2.5, "levels": [3, 1], "fist": "Arm/Fist", "partner": "Arm/Fist", "body": "."}}],
  "children": [{"name": "Arm", "active": false, "scale": {"z": 2}, "children": [
      {"name": "Fist", "components": [
          {"type": "PrefabMarker"},
          {"type": "PrefabPuncher", "enabled": false, "fields": {"partner": ".#PrefabPuncher"}}]}]}]
})";

TEST(PrefabLoaderTest, BuildsATemplateThatInstantiateCopiesWithItsReferences) {
    Engine engine;
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the directory is loaded.
    std::ofstream(dir / "boxer.json") << kBoxer;
    // Has no .json ending and would not parse, so the empty error list below also shows that such
    // files are passed over.
    std::ofstream(dir / "notes.txt") << "not a prefab";
    // Loaded before the template it names, by file order: the loader retries.
    std::ofstream(dir / "arrow.json")
        << R"({"name": "Arrow", "components": [{"type": "PrefabPuncher",
        "fields": {"body": "@Boxer", "partner": "@Boxer/Arm/Fist#PrefabPuncher"}}]})";
    PrefabPuncher::awakes = 0;
    // The result lists the errors, so an empty one means that every prefab file loaded, the arrow
    // included.
    EXPECT_TRUE(Prefabs::LoadDirectory(dir.Path()).empty());

    GameObject* tmpl = Prefabs::Get("Boxer");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(&tmpl->GetScene(), &SceneManager::TemplateScene());
    EXPECT_EQ(PrefabPuncher::awakes, 0); // templates get no hooks
    EXPECT_EQ(tmpl->Tag(), "Enemy");
    EXPECT_EQ(tmpl->Layer(), Layers::NameToLayer("Enemy"));
    EXPECT_NEAR(tmpl->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    Transform* fist = tmpl->GetTransform().Find("Arm/Fist");
    ASSERT_NE(fist, nullptr);
    EXPECT_FALSE(fist->Parent()->GetGameObject().ActiveSelf());
    // Only z is given in the JSON; the axes left out of a scale stay at 1.
    EXPECT_EQ(fist->Parent()->LocalScale(), (Vector3{1, 1, 2}));
    EXPECT_FALSE(fist->GetGameObject().GetComponent<PrefabPuncher>()->Enabled());

    GameObject& copy = Instantiate(*tmpl);
    EXPECT_EQ(PrefabPuncher::awakes, 1); // the fist's puncher sits under an inactive arm
    auto* p = copy.GetComponent<PrefabPuncher>();
    ASSERT_NE(p, nullptr);
    Transform* copyFist = copy.GetTransform().Find("Arm/Fist");
    EXPECT_EQ(p->mass, 2.5f);
    EXPECT_EQ(p->levels, (std::vector<int32_t>{3, 1}));
    // The template's reference named its own fist. In the copy it must lead to the copy's fist, or
    // changes made through it would reach the template.
    EXPECT_EQ(p->fist.Get(), copyFist);
    EXPECT_EQ(p->partner.Get(), copyFist->GetGameObject().GetComponent<PrefabPuncher>());
    EXPECT_EQ(p->body.Get(), &copy);
    // The fist's path is ".#PrefabPuncher", yet it leads to the puncher on the root. Paths start
    // at the root of the file's tree, not at the object that holds the reference.
    EXPECT_EQ(copyFist->GetGameObject().GetComponent<PrefabPuncher>()->partner.Get(), p);

    // References to another template stay on that template in copies.
    GameObject& arrow = Instantiate(*Prefabs::Get("Arrow"));
    EXPECT_EQ(arrow.GetComponent<PrefabPuncher>()->body.Get(), tmpl);
    EXPECT_EQ(arrow.GetComponent<PrefabPuncher>()->partner.Get(),
              fist->GetGameObject().GetComponent<PrefabPuncher>());
}

TEST(PrefabLoaderTest, PlacedTemplatesAreCopiesWithTheirOwnPoseAndReachableByPath) {
    Engine engine;
    const std::string rig = R"({"name": "Rig", "tag": "TAG",
        "position": {"y": 1}, "rotation": {"y": 90}, "scale": {"x": 2, "y": 2, "z": 2},
        "components": [{"type": "PrefabPuncher", "fields": {"fist": "Arm/Fist", "mass": 3}}],
        "children": [{"name": "Arm", "children": [{"name": "Fist"}]}]})";
    // Returns a copy of the text with the first "TAG" replaced. The search minds case, so it
    // passes over the "tag" key and finds the value; `rig` itself stays unchanged for the next
    // call.
    auto tagged = [&](const char* tag) {
        return std::string(rig).replace(rig.find("TAG"), 3, tag);
    };
    // An older "Rig" of the same file is loaded already: the level must copy
    // the directory's own.
    test::TempDir dir;
    // The source path is the same as that of the file written next. Under another path the
    // directory's "Rig" would be refused, because its name would already belong to a different
    // file.
    ASSERT_TRUE(Prefabs::LoadText(tagged("Prop"), (dir / "rig.json").string()));
    std::ofstream(dir / "rig.json") << tagged("Enemy");
    // Sorts before the template it places.
    std::ofstream(dir / "level.json") << R"({"name": "Level",
        "components": [{"type": "PrefabPuncher",
            "fields": {"partner": "Rig 2#PrefabPuncher", "fist": "Rig 2/Arm/Fist"}}],
        "children": [
            {"prefab": "Rig", "name": "Rig 1", "position": {"x": -2, "z": 5}},
            {"prefab": "Rig", "name": "Rig 2", "rotation": {"y": 180}, "active": false}]})";
    EXPECT_TRUE(Prefabs::LoadDirectory(dir.Path()).empty());

    GameObject* level = Prefabs::Get("Level");
    ASSERT_NE(level, nullptr);
    Transform* one = level->GetTransform().Find("Rig 1");
    Transform* two = level->GetTransform().Find("Rig 2");
    ASSERT_TRUE(one && two);
    // "Enemy" comes from the file in the directory; "Prop" would mean that the level had copied
    // the older template.
    EXPECT_EQ(one->GetGameObject().Tag(), "Enemy");
    EXPECT_EQ(one->LocalPosition(), (Vector3{-2, 0, 5})); // given: replaces the template's
    EXPECT_NEAR(one->LocalEulerAngles().y, 90.0f, 1e-3f); // not given: the template's
    EXPECT_EQ(one->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(one->GetGameObject().ActiveSelf());
    // The placement gives no position, so the template's y = 1 stays. For "Rig 1" the given
    // position replaces the whole vector, which is why its missing y became 0 and not 1.
    EXPECT_EQ(two->LocalPosition(), (Vector3{0, 1, 0}));
    // 180 and -180 degrees are the same turn, so the sign is dropped. The given rotation replaces
    // the template's 90 and is not added to it.
    EXPECT_NEAR(std::abs(two->LocalEulerAngles().y), 180.0f, 1e-3f);
    EXPECT_FALSE(two->GetGameObject().ActiveSelf());
    auto* twoPuncher = two->GetGameObject().GetComponent<PrefabPuncher>();
    ASSERT_NE(twoPuncher, nullptr);
    EXPECT_EQ(twoPuncher->mass, 3.0f);
    EXPECT_EQ(twoPuncher->fist.Get(), two->Find("Arm/Fist")) << "a copy points at its own parts";
    auto* levelPuncher = level->GetComponent<PrefabPuncher>();
    // Paths in the level reach into a placed copy by the name given at the placement, "Rig 2", not
    // by the template's name.
    EXPECT_EQ(levelPuncher->partner.Get(), twoPuncher);
    EXPECT_EQ(levelPuncher->fist.Get(), two->Find("Arm/Fist"));

    GameObject& copy = Instantiate(*level);
    Transform* copyTwo = copy.GetTransform().Find("Rig 2");
    ASSERT_NE(copyTwo, nullptr);
    // This is a copy of a copy: references from the level into the placed rig, and those inside
    // the rig, must both move over to the new objects.
    EXPECT_EQ(copy.GetComponent<PrefabPuncher>()->partner.Get(),
              copyTwo->GetGameObject().GetComponent<PrefabPuncher>());
    EXPECT_EQ(copyTwo->GetGameObject().GetComponent<PrefabPuncher>()->fist.Get(),
              copyTwo->Find("Arm/Fist"));
}

TEST(PrefabLoaderTest, AFaultyFileRegistersNothingAndNamesFileObjectAndField) {
    Engine engine;
    ASSERT_TRUE(Prefabs::LoadText(R"({"name": "X"})", "x.json"));
    GameObject* good = Prefabs::Get("X");
    // Objects in the template scene while only the good "X" is loaded. The loop compares against
    // it to find objects left behind by a load that failed.
    const std::size_t templates = SceneManager::TemplateScene().Objects().size();

    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault, and most use the name "X", so a load that got through by mistake
    // would touch the good template. The errors give the path of the object from the root, as in
    // X/Arm, and list positions count from zero: in [1, 2.5] the fault is at levels[1].
    const Case kCases[] = {
        {R"({"name": "X",)", "bad.json: invalid JSON: "},
        {R"([1])", "bad.json: expected an object"},
        {R"({"tag": "Enemy"})", R"(bad.json: "name": expected a non-empty string)"},
        {R"({"name": "X", "children": [{"name": "Arm", "colour": 1}]})",
         R"(bad.json: X/Arm: unknown key "colour")"},
        {R"({"name": "X", "layer": "Nope"})", R"(bad.json: X: layer "Nope" is not defined)"},
        {R"({"name": "X", "active": "yes"})",
         R"(bad.json: X: field "active": expected true or false)"},
        {R"({"name": "X", "children": [{"name": "Arm", "components": [{"type": "Nope"}]}]})",
         R"(bad.json: X/Arm: unknown component type "Nope")"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"weight": 1}}]})",
         R"(bad.json: X: component "PrefabPuncher" field "weight": no such field)"},
        {R"({"name": "X", "children": [{"name": "Arm",
            "components": [{"type": "PrefabPuncher", "fields": {"mass": "heavy"}}]}]})",
         R"(bad.json: X/Arm: component "PrefabPuncher" field "mass": expected a number)"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"levels": [1, 2.5]}}]})",
         R"(bad.json: X: component "PrefabPuncher" field "levels[1]": expected an integer)"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"fist": "Arm/Fsit"}}]})",
         R"(bad.json: X: component "PrefabPuncher" field "fist": no object "Arm/Fsit")"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"body": "@Nope"}}]})",
         R"(field "body": no template "Nope" is loaded)"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"fist": 3}}]})",
         R"(field "fist": expected an object path or null)"},
        {R"({"name": "X", "children": [{"name": "Arm", "components": [{"type": "PrefabMarker"}]}],
            "components": [{"type": "PrefabPuncher", "fields": {"partner": "Arm"}}]})",
         R"(field "partner": "Arm" has nothing that fits this reference)"},
        {R"({"name": "X", "children": [{"name": "Arm", "components": [{"type": "PrefabMarker"}]}],
            "components": [{"type": "PrefabPuncher", "fields": {"partner": "Arm#PrefabMarker"}}]})",
         R"(field "partner": "Arm#PrefabMarker" does not fit this reference)"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"partner": ".#Nope"}}]})",
         R"(field "partner": no component "Nope" on ".")"},
        {R"({"name": "X", "children": [{"name": "Arm", "children": [{"prefab": "Nope", "name": "E"}]}]})",
         R"(bad.json: X/Arm/E: no template "Nope" is loaded)"},
        {R"({"name": "X", "children": [{"prefab": "X", "name": "E", "tag": "Enemy"}]})",
         R"(bad.json: X/E: unknown key "tag")"},
        {R"({"name": "X", "children": [{"prefab": 3, "name": "E"}]})",
         R"(bad.json: X/E: "prefab": expected a template name)"},
        {R"({"name": "X", "prefab": "X"})",
         R"(bad.json: X: "prefab": a template is placed only as a child)"},
    };
    for (const Case& c : kCases) {
        PrefabResult r = Prefabs::LoadText(c.text, "bad.json");
        EXPECT_FALSE(r) << c.text;
        // The expected text may be just a part of the message, so some cases leave out the file
        // and object in front of the field.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n -> " << r.error;
        EXPECT_EQ(Prefabs::Get("X"), good) << c.text;
        // No step runs between the load and this check, so a failed load must not leave half-built
        // objects waiting for the end of the frame.
        EXPECT_EQ(SceneManager::TemplateScene().Objects().size(), templates) << c.text;
    }

    // A good load of the same name replaces the template; the old one goes
    // at the end of the frame.
    Ref<GameObject> old = good;
    // Comes from "x.json", as the first load did; that makes it a replacement and not a clash of
    // names between two files.
    ASSERT_TRUE(Prefabs::LoadText(R"({"name": "X", "tag": "Prop"})", "x.json"));
    EXPECT_EQ(Prefabs::Get("X")->Tag(), "Prop");
    engine.Step(1.0f / 60);
    EXPECT_FALSE(old);
    // One single-object template took the place of another, so the count is back where it began
    // once the old one is gone. `good` dangles from here on.
    EXPECT_EQ(SceneManager::TemplateScene().Objects().size(), templates);

    test::TempDir dir;
    PrefabResult missing = Prefabs::LoadFile(dir / "missing.json");
    EXPECT_TRUE(
        missing.error.starts_with((dir / "missing.json").string() + ": cannot read the file"))
        << missing.error;
    // An empty file can be read; it is empty, not unreadable.
    std::ofstream(dir / "empty.json").flush();
    EXPECT_EQ(Prefabs::LoadFile(dir / "empty.json").error,
              (dir / "empty.json").string() + ": the file is empty");
}

/// `depth` objects named `prefix` 0, 1 .., each the only child of the one before.
std::string NestedChildren(int depth, const std::string& prefix = "c") {
    // For a depth of 2 the result is {"name": "c0", "children": [{"name": "c1", "children": []}]}.
    // The innermost list is the only "[]" in the text, which lets a test find it and put a child
    // there.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": ")" + prefix + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

TEST(PrefabLoaderTest, NestingIsBoundedInTheTextTheTreeAndTheDirectoryWalk) {
    Engine engine;
    const std::string brackets =
        R"({"name": "X", "children": [)" + std::string(20000, '[') + std::string(20000, ']') + "]}";
    PrefabResult deep = Prefabs::LoadText(brackets, "deep.json");
    // The first brace is level 1 and the bracket at column 27 is level 2. Each further bracket
    // adds one level and one column, so level 64 is at column 89 and the first one too many at
    // column 90.
    EXPECT_EQ(deep.error,
              "deep.json: invalid JSON: nested deeper than 64 levels at line 1, column 90");
    // Every object adds two levels, its brace and its list, so 64 levels are used up after 32
    // objects.
    PrefabResult children = Prefabs::LoadText(NestedChildren(9300), "children.json");
    EXPECT_NE(children.error.find("children.json: invalid JSON: nested deeper than 64 levels"),
              std::string::npos)
        << children.error;

    // Each file within bounds, but placed in one another they would stack
    // deeper than any one file may be.
    ASSERT_TRUE(Prefabs::LoadText(NestedChildren(20), "tall.json"));
    // The tall tree has 20 objects. Placed inside the innermost of 14, it would make 34, although
    // this text by itself has under 30 levels of brackets.
    std::string placing = NestedChildren(14);
    placing.replace(placing.find("[]"), 2, R"([{"prefab": "c0", "name": "Tall"}])");
    PrefabResult stacked = Prefabs::LoadText(placing, "stacked.json");
    EXPECT_NE(stacked.error.find(R"(: placing "c0" here: objects would nest 34 deep; at most 32)"),
              std::string::npos)
        << stacked.error;
    // 12 + 20 = 32 is exactly the limit. The prefix "s" gives the root a name of its own; "c0"
    // already belongs to tall.json, so this load would be refused for its name.
    placing = NestedChildren(12, "s");
    placing.replace(placing.find("[]"), 2, R"([{"prefab": "c0", "name": "Tall"}])");
    EXPECT_TRUE(Prefabs::LoadText(placing, "fits.json")) << "12 + 20 levels fit";

    // The directory loader reads every file's needs before loading any.
    test::TempDir dir;
    std::ofstream(dir / "deep.json") << brackets;
    const std::vector<std::string> errors = Prefabs::LoadDirectory(dir.Path());
    // Stops the test when the list is empty, as the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 64 levels"), std::string::npos) << errors[0];
}

TEST(PrefabLoaderTest, ANameTakenByAnotherFileIsRefusedNamingBoth) {
    Engine engine;
    ASSERT_TRUE(Prefabs::LoadText(R"({"name": "Level 1", "tag": "Enemy"})", "level_01.json"));
    Ref<GameObject> first = Prefabs::Get("Level 1");
    PrefabResult second = Prefabs::LoadText(R"({"name": "Level 1"})", "level_02.json");
    EXPECT_EQ(second.error, R"(level_02.json: the name "Level 1" is already taken by )"
                            R"(level_01.json; every template needs a name of its own)");
    // A replaced template is removed only at the end of the frame, so a step has to pass before
    // the first one can be said to have stayed.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(first) << "the first file's template stays, alive";
    EXPECT_EQ(Prefabs::Get("Level 1"), first.Get());
    EXPECT_EQ(Prefabs::Get("Level 1")->Tag(), "Enemy");

    // Names the game's own code instantiates cannot be taken by content,
    // loaded or not.
    constexpr std::string_view kOwn[] = {"Player", "SoundManager"};
    // No "Player" template is loaded at this point, so the refusal can come only from the list
    // passed in, not from a clash with another file.
    PrefabResult player = Prefabs::LoadText(R"({"name": "Player"})", "level_03.json", kOwn);
    EXPECT_EQ(player.error, R"(level_03.json: the name "Player" belongs to one of the game's )"
                            R"(own templates; give the root another name)");
    engine.Step(1.0f / 60);
    EXPECT_EQ(Prefabs::Get("Player"), nullptr);
}

TEST(PrefabLoaderTest, NumbersMustBeFiniteAndCountsWithinTheirBounds) {
    Engine engine;
    struct Case {
        const char* text;
        const char* error;
    };
    // 1e300 and 1e39 are valid JSON numbers but beyond a float, whose largest value is about
    // 3.4e38; stored as one, they would become infinite. The last three fit their types and break
    // the field's own range: 2147483647 is a valid 32-bit integer, but "vibrato" stops at 1000.
    const Case kCases[] = {
        {R"({"name": "X", "position": {"x": 1e300}})",
         R"(X: field "position": "x": number out of range)"},
        {R"({"name": "X", "scale": {"y": -1e39}})",
         R"(X: field "scale": "y": number out of range)"},
        {R"({"name": "X", "components": [{"type": "PrefabPuncher", "fields": {"mass": 1e39}}]})",
         R"(field "mass": number out of range)"},
        {R"({"name": "X", "components": [{"type": "TweenAnimation",
            "fields": {"vibrato": 2147483647}}]})",
         R"(component "TweenAnimation" field "vibrato": expected a number from 0 to 1000)"},
        {R"({"name": "X", "components": [{"type": "ParticleSystem",
            "fields": {"maxParticles": 100000000}}]})",
         R"(field "maxParticles": expected a number from 0 to 10000)"},
        {R"({"name": "X", "components": [{"type": "ParticleSystem",
            "fields": {"rateOverTime": 1e30}}]})",
         R"(field "rateOverTime": expected a number from 0 to 10000)"},
    };
    for (const Case& c : kCases) {
        PrefabResult r = Prefabs::LoadText(c.text, "bad.json");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n -> " << r.error;
        // "X" is never loaded with success in this test, so a template under that name would come
        // from a refused text.
        EXPECT_EQ(Prefabs::Get("X"), nullptr) << c.text;
    }
}

// Guards the shipped data: a broken asset fails here, not at run time.
TEST(PrefabLoaderTest, EveryShippedTemplateLoads) {
    Engine engine;
    // The order matters: levels place templates from the prefabs folder, so those have to be
    // loaded first.
    for (const char* folder : {"prefabs", "levels"}) {
        const std::filesystem::path dir = ka::SourceDirectory() / "assets" / folder;
        // A folder that does not exist is passed over and does not fail the test.
        if (!std::filesystem::is_directory(dir)) continue;
        // The levels stand enemies, whose templates come with the enemy work.
        if (std::string_view(folder) == "levels")
            for (const char* enemy : {"Enemy", "EnemyTough2", "EnemyTough3", "EnemyOwnSound"})
                if (!Prefabs::Get(enemy))
                    GTEST_SKIP() << "no \"" << enemy
                                 << "\" template in assets/prefabs yet; levels not checked";
        // The failure does not end the test, so one run lists every broken file.
        for (const std::string& error : Prefabs::LoadDirectory(dir))
            ADD_FAILURE() << error;
    }
}

} // namespace
} // namespace ka
