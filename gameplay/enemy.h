#pragma once
// An enemy character: an animated figure whose limbs are kinematic bodies
// while it stands and go limp as a ragdoll when it is knocked out. It counts
// itself out of the level once, turns its head toward fallen companions,
// wobbles its eye when shocked, laughs with an emoji, and may absorb several
// hits first.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

#include <limits>
#include <string>
#include <vector>

namespace ka {

class CharacterController;
class GameManager;
class Rigidbody;

class Enemy final : public Component {
    KA_COMPONENT(Enemy)
public:
    /// How an enemy that needs several hits changes with each absorbed hit.
    /// Per-hit arrays are read from the end: the hit that finds count c uses
    /// entry c - 1.
    struct MultiHit {
        struct AnimChange {
            Ref<Animator> anim; ///< layer 1 holds the hit reaction
            std::vector<std::string> TriggerName;
            void VisitFields(FieldVisitor& v);
        };
        struct ScaleChange {
            std::vector<Vector3> scaleFactor;
            void VisitFields(FieldVisitor& v);
        };
        struct ColorChange {
            Ref<MeshRenderer> skinMeshR;
            Ref<MeshRenderer> lidMeshR;
            std::vector<Material> ColorChangeMaterial;
            void VisitFields(FieldVisitor& v);
        };
        int32_t multiHitCount = 1;
        bool isAnimChange = false;
        AnimChange animChange;
        bool isScaleChange = false;
        ScaleChange scaleChange;
        bool isColorChange = false;
        ColorChange colorChange;
        void VisitFields(FieldVisitor& v);
    };

    bool IsMultiHit = false;
    MultiHit multiHit;
    bool Dead = false;
    bool ChangeMaterialOnDead = false;
    Material DefaultColorMaterial;
    bool ikActive = false;
    Ref<Transform> lookObj;
    Ref<GameObject> emoji;
    Ref<Transform> Eye;
    Ref<Transform> EyeLid;
    bool hasCollided = false;
    AudioClipPtr DeadSound;
    std::vector<AudioClipPtr> laughSound;
    bool isOwnSound = false;
    Ref<AudioSource> AudioS;
    bool isEnemyForSelection = false;
    bool isEnemyForSplash = false;
    /// Further renderers of the skin. A figure built of several parts wears
    /// whatever `multiHit.colorChange.skinMeshR` wears, so a colour change
    /// shows on the whole body.
    std::vector<Ref<MeshRenderer>> skinParts;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<Enemy>& t);

    void Awake() override;
    void LateUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    /// The knock-out: ragdoll on, an impulse at the limb nearest `hitPoint`,
    /// and (once) the level's reaction, the count and the death sound.
    /// `crushing` marks the push of a hurled object or a blast: beyond
    /// `kMaxLimbKick` it is shared by the whole figure (see PushLimb).
    void TriggerRagdoll(Vector3 force, Vector3 hitPoint, bool crushing = false);
    /// The ragdoll body nearest `hitPoint`; the earlier one on a tie.
    Rigidbody* FindHitRigidbody(Vector3 hitPoint) const;
    /// Metres a second a crushing push may kick a single limb to; the rest
    /// of it is shared by the whole figure.
    static constexpr float kMaxLimbKick = 40;
    void DisableRagdoll();
    void EnableRagdoll();
    void StartLookAt();
    void EndLookAt();
    void StartEmoji();
    void EndEmoji();
    void StartEyeShocked();
    bool CanTrigger() const;
    void Triggered();
    void ChangeLayerWeightMultiHitEvent();

    // Read-only views, for tests and the bot.
    const std::vector<Ref<Rigidbody>>& RagdollBodies() const { return _ragdollRigidbodies; }
    float LookAtWeight() const { return currentLookAtWeight; }
    bool IsShocked() const { return isShocked; }

private:
    void PushLimb(Rigidbody& limb, Vector3 force, Vector3 hitPoint, bool crushing);
    Ref<GameManager> _GameManager;
    std::vector<Ref<Rigidbody>> _ragdollRigidbodies;
    Ref<Animator> _animator;
    Ref<CharacterController> _characterController;
    float lookTime = 0.3f;
    float lookSmoothTime = 0.5f;
    Vector3 currentLookAtPosition;
    float currentLookAtWeight = 0;
    float emojiTime = 0.5f;
    bool isShocked = false;
    float triggerCooldown = 0.5f;
    float lastTriggerTime = -std::numeric_limits<float>::infinity();

    struct RestPose {
        Vector3 position;
        Quaternion rotation;
    };
    // The standing pose of each ragdoll body, local to its parent, in the
    // order of `_ragdollRigidbodies`.
    std::vector<RestPose> m_restPoses;
};

} // namespace ka
