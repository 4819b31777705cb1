#pragma once
// A firing range in real physics for projectiles, props and flung objects:
// a camera behind the origin looking down +Z, a floor tagged "Ground", the
// game's templates, a punch controller and sound manager as the level has
// them, and the game's own enemies. Knock-outs are counted but never
// complete the level.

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

#include "support/scenery.h"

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

        floor = &test::Box("Floor", {0, -0.5f, 10}, {40, 1, 60}, "Default", "Ground");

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
        // The pushes the game ships with.
        const PunchManager& shipped = *Prefabs::Get("Player")->GetComponent<PunchManager>();
        punches->_maximumForceEnemy = shipped._maximumForceEnemy;
        punches->_maximumForceNormalObeject = shipped._maximumForceNormalObeject;
        auto burst = [&](const char* name) {
            ParticleSystem& p = GameObject::Create(name).AddComponent<ParticleSystem>();
            p.playOnAwake = false;
            p.looping = false;
            return &p;
        };
        punches->PunchParticle = burst("Punch Burst");
        punches->PunchParticleForEnemy = burst("Enemy Burst");

        // Without a game manager of its own the UI loads no level over the
        // range, and its count of knock-outs never completes anything.
        GameObject& ui = GameObject::Create("UIManager");
        UIManager& uim = ui.AddComponent<UIManager>();
        uim._PunchManager = punches;
        UIManager::Instance = &uim;

        engine.Run(0.05f, kFrame);   // Start hooks, then the sound sources
        punches->SetCurrentPunch(2); // hit sounds are "hit2"
        AudioSystem::Get().ClearPlayed();
    }

    /// A copy of the game's "Enemy" template standing at `feet`, facing the
    /// camera as the levels place it.
    Enemy& StandingEnemy(const char* name, Vector3 feet) {
        GameObject& e = Instantiate(*Prefabs::Get("Enemy"), feet, Quaternion::Euler(0, 180, 0));
        e.SetName(name);
        Enemy& enemy = *e.GetComponent<Enemy>();
        GameManager::Instance->CurrentLevelData->Enemies.push_back(&enemy);
        return enemy;
    }

    /// A limb by its path under the enemy ("Hips", "Hips/Spine/Head").
    static Rigidbody& Limb(const Enemy& e, const char* limb) {
        return *e.GetTransform().Find(limb)->GetGameObject().GetComponent<Rigidbody>();
    }
    static bool Standing(const Enemy& e) {
        for (const Ref<Rigidbody>& body : e.RagdollBodies())
            if (!body->IsKinematic()) return false;
        return !e.RagdollBodies().empty();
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
