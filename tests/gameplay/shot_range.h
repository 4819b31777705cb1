#pragma once
// A firing range in real physics for projectiles, props and flung objects:
// a camera behind the origin looking down +Z, a floor tagged "Ground", the
// game's templates, a punch controller and sound manager as the level has
// them, and enemies built to the Enemy interface. The level's counter is
// kept high so that a knock-out never starts the level-complete sequence.

#include "gameplay/enemy.h"
#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "platform/tween_animation.h"
#include "runtime/assets_directory.h"
#include "runtime/audio/audio_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka::test {

class ShotRange : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine engine;
    PunchManager* punches = nullptr;
    SoundManager* sounds = nullptr;
    Transform* floor = nullptr;

    void SetUp() override {
        ASSERT_EQ(Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"),
                  std::vector<std::string>{});

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 2, -10});
        Camera& camera = cam.AddComponent<Camera>();

        floor = &Box("Floor", {0, -0.5f, 10}, {40, 1, 60}, "Default", "Ground");

        GameObject& level = GameObject::Create("Level");
        LevelData& data = level.AddComponent<LevelData>();
        data.EnemyCounter = 99;
        GameObject& manager = GameObject::Create("GameManager");
        GameManager& gm = manager.AddComponent<GameManager>();
        gm.CurrentLevel = &level;
        gm.CurrentLevelData = &data;
        gm.EnemylookObj = &GameObject::Create("EnemyLookObj").GetTransform();
        gm.mainCamera = &camera;
        GameManager::Instance = &gm;
        data._GameManager = &gm;

        GameObject& soundObject = GameObject::Create("Sounds");
        sounds = &soundObject.AddComponent<SoundManager>();
        sounds->sounds = AudioMixerGroup::Find("sounds");
        sounds->music = AudioMixerGroup::Find("music");
        sounds->DeadSound = AudioClips::Get("death");
        for (int i = 0; i < 6; ++i) {
            sounds->PunchSounds.push_back(AudioClips::Get("punch" + std::to_string(i)));
            sounds->PunchHitSounds.push_back(AudioClips::Get("hit" + std::to_string(i)));
        }

        GameObject& player = GameObject::Create("Player");
        punches = &player.AddComponent<PunchManager>();
        punches->mainCamera = &camera;
        punches->_SoundManager = sounds;
        punches->_maximumForceEnemy = 30;
        punches->_maximumForceNormalObeject = 20;
        auto burst = [&](const char* name) {
            ParticleSystem& p = GameObject::Create(name).AddComponent<ParticleSystem>();
            p.playOnAwake = false;
            p.looping = false;
            return &p;
        };
        punches->PunchParticle = burst("Punch Burst");
        punches->PunchParticleForEnemy = burst("Enemy Burst");

        GameObject& ui = GameObject::Create("UIManager");
        UIManager& uim = ui.AddComponent<UIManager>();
        uim._GameManager = &gm;
        uim._PunchManager = punches;
        UIManager::Instance = &uim;

        engine.Run(0.05f, kFrame);   // Start hooks, then the sound sources
        punches->SetCurrentPunch(2); // hit sounds are "hit2"
        AudioSystem::Get().ClearPlayed();
    }

    Transform& Box(const char* name, Vector3 pos, Vector3 size, const char* layer,
                   const char* tag) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(pos);
        go.AddComponent<BoxCollider>().SetSize(size);
        go.SetLayer(Layers::NameToLayer(layer));
        go.SetTag(tag);
        return go.GetTransform();
    }

    /// A standing figure at `feet`: hips (0.8 up) and head (1.6 up) are
    /// kinematic limbs tagged "Enemy", with the eye, eyelid, emoji and laughs
    /// an enemy expects.
    Enemy& StandingEnemy(const char* name, Vector3 feet, float limbMass = 2) {
        GameObject& root = GameObject::Create(name);
        root.SetActive(false); // wakes once it is whole
        root.GetTransform().SetPosition(feet);
        root.SetLayer(Layers::NameToLayer("Enemy"));
        root.AddComponent<Animator>().controller = "Enemy";
        // The standing capsule, kept down at the feet so that shots and
        // flung objects meet the limbs.
        CharacterController& capsule = root.AddComponent<CharacterController>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(0.4f);
        capsule.SetCenter({0, 0.2f, 0});
        auto limb = [&](const char* limbName, Vector3 local, float radius) -> GameObject& {
            GameObject& l = GameObject::Create(limbName, root.GetTransform());
            l.GetTransform().SetLocalPosition(local);
            l.SetTag("Enemy");
            l.SetLayer(Layers::NameToLayer("Enemy"));
            l.AddComponent<SphereCollider>().SetRadius(radius);
            Rigidbody& body = l.AddComponent<Rigidbody>();
            body.SetMass(limbMass);
            body.SetIsKinematic(true);
            return l;
        };
        limb("Hips", {0, 0.8f, 0}, 0.4f);
        GameObject& head = limb("Head", {0, 1.6f, 0}, 0.3f);
        Enemy& e = root.AddComponent<Enemy>();
        GameObject& eye = GameObject::Create("Eye", head.GetTransform());
        e.Eye = &eye.GetTransform();
        GameObject& lid = GameObject::Create("EyeLid", head.GetTransform());
        TweenAnimation& blink = lid.AddComponent<TweenAnimation>();
        blink.animationType = TweenAnimationType::UniformScale;
        blink.loops = -1;
        e.EyeLid = &lid.GetTransform();
        GameObject& emoji = GameObject::Create("Emoji", root.GetTransform());
        emoji.SetActive(false);
        e.emoji = &emoji;
        e.DeadSound = AudioClips::Get("death");
        for (int i = 0; i < 5; ++i)
            e.laughSound.push_back(AudioClips::Get("laugh" + std::to_string(i)));
        root.SetActive(true);
        GameManager::Instance->CurrentLevelData->Enemies.push_back(&e);
        return e;
    }

    static Rigidbody& Limb(const Enemy& e, const char* limb) {
        return *e.GetTransform().Find(limb)->GetGameObject().GetComponent<Rigidbody>();
    }
    static bool Standing(const Enemy& e) {
        return Limb(e, "Hips").IsKinematic() && Limb(e, "Head").IsKinematic();
    }

    /// Launches a copy of the template `name` from `from` at `at` the way the
    /// punch controller does: turned to face the point, one force along its
    /// forward.
    GameObject& Fire(const char* name, Vector3 from, Vector3 at, float force) {
        GameObject& shot = Instantiate(*Prefabs::Get(name), from, Quaternion::Identity());
        shot.GetTransform().LookAt(at);
        shot.GetComponent<Rigidbody>()->AddForce(shot.GetTransform().Forward() * force,
                                                 ForceMode::Force);
        return shot;
    }
    GameObject& FireMissile(Vector3 from, Vector3 at) { return Fire("Missile", from, at, 3000); }
    GameObject& FireArrow(Vector3 from, Vector3 at) { return Fire("Arrow", from, at, 2000); }

    void Run(float seconds) { engine.Run(seconds, kFrame); }

    /// Live objects of that name.
    static std::vector<GameObject*> Named(std::string_view name) {
        std::vector<GameObject*> out;
        for (Scene* s : LiveScenes())
            for (const auto& go : s->Objects())
                if (go->Name() == name) out.push_back(go.get());
        return out;
    }
    static int Played(std::string_view clip) {
        int n = 0;
        for (const auto& p : AudioSystem::Get().Played())
            n += p.clip == clip;
        return n;
    }
};

} // namespace ka::test
