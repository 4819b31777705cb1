#pragma once
// Animators: per-object state machines of procedural clips that pose the
// object's bones (descendants found by name: "Spine", "Head", "RightArm",
// "LeftArm", "LeftEye", "RightEye"), fire animation events that call a
// component's method by name at a clip time, change state on triggers, blend
// upper layers by weight, and run an IK pass in which components set a head
// look-at.
//
// Frame order: animators advance after every component's Update (scaled
// time, or unscaled in UnscaledTime mode); each poses its bones, fires the
// events its clips crossed, then calls OnAnimatorIK(layer) on its object's
// components for each layer with an IK pass and applies the look-at they
// set. Main thread only.
//
// Controllers are data: a list of layers, each with states and trigger
// transitions, given inline or by the name of a built-in controller
// ("Enemy", "Archer", "Character"; see BuiltinController).

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class Transform;

/// What an animation event hands to the method it calls.
enum class AnimationEventArgument { None, Int, Float, String, Bool };

template <> struct EnumNames<AnimationEventArgument> {
    static constexpr std::array<std::string_view, 5> kNames{"None", "Int", "Float", "String",
                                                            "Bool"};
};

/// A call at a moment of a state's timeline: `functionName` on every
/// component of the animator's object that registered a method of that name.
struct AnimationEvent {
    float time = 0; ///< seconds into the clip, before any speed factor
    std::string functionName;
    AnimationEventArgument argument = AnimationEventArgument::None;
    int32_t intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    bool boolParameter = false;

    void VisitFields(FieldVisitor& v);
};

/// A state of a layer: a procedural clip ("Idle", "HitReaction", "Throw",
/// "Shiver", or "" for a bare timeline that only fires events).
struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 0; ///< seconds; 0 takes the clip's own length (1 for a bare timeline)
    float speed = 1;
    bool loop = true;
    /// Where a non-looping state goes when it ends; "" holds its last pose.
    std::string next;
    std::vector<AnimationEvent> events;

    void VisitFields(FieldVisitor& v);
};

/// On `trigger`, a layer in state `from` ("" for any state) enters `to`.
struct AnimatorTransition {
    std::string trigger;
    std::string from;
    std::string to;

    void VisitFields(FieldVisitor& v);
};

/// A layer: its states (the first is where it starts), transitions, blend
/// weight (layer 0 always counts fully) and whether it has an IK pass.
struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    bool ikPass = false;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    void VisitFields(FieldVisitor& v);
};

/// The layers of a built-in controller; empty for an unknown name.
/// "Enemy": layer 0 Idle / Shiver (triggers "Shiv", "Idle", with an IK
/// pass); layer 1 (weight 0) Empty, and Hit (trigger "Hit"), a hit reaction
/// that calls "ChangeLayerWeightMultiHitEvent" as it ends. "Archer": Idle and
/// Throw (trigger "Throw"). "Character": layer 0 of "Enemy".
std::vector<AnimatorLayer> BuiltinController(std::string_view name);

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <> struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array<std::string_view, 2> kNames{"Normal", "UnscaledTime"};
};

class Animator final : public Component {
    KA_COMPONENT(Animator)
public:
    /// A built-in controller, copied into `layers` when those are empty.
    std::string controller;
    std::vector<AnimatorLayer> layers;
    /// Multiplies the time of every layer.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    /// Sets a trigger; it stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    /// Blend weight of an upper layer, 0..1 (layer 0 stays at 1).
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    /// Enters a state of a layer at once; false when there is no such state.
    bool Play(std::string_view state, int layer = 0);
    /// The name of a layer's current state ("" when none).
    std::string CurrentState(int layer = 0) const;
    /// Seconds into the current state's clip.
    float CurrentStateTime(int layer = 0) const;

    /// Only inside OnAnimatorIK: the look-at weights (overall, body, head,
    /// eyes, clamp) and the point to look at in world space. Both reset
    /// after each IK pass.
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1,
                         float eyesWeight = 0, float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& worldPosition);

    /// Finds the bones again (after the hierarchy changed).
    void Rebind();
    /// One animation step of `dt` seconds (before `speed`); the animation
    /// system calls it each frame.
    void Advance(float dt);

private:
    struct LayerRun {
        int state = -1;
        float time = 0;
        float weight = 1;
        uint32_t entered = 0; ///< bumped on every state entry
    };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        bool posed = false; // moved by the animator last step
    };
    struct LookAt {
        float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
        std::optional<Vector3> position;
    };

    void Prepare();
    void EnterState(int layer, int state);
    int FindState(int layer, std::string_view name) const;
    void RunTransitions(int layer);
    void AdvanceLayer(int layer, float dt);
    void FireEvents(int layer, int state, float from, float to, bool inclusiveEnd);
    void Pose();
    void RunIK();
    Bone* FindBone(std::string_view name);
    float StateLength(const AnimatorState& s) const;

    std::string m_resolved; // the built-in controller copied into `layers`
    bool m_bound = false;
    std::vector<LayerRun> m_layers;
    std::vector<std::string> m_triggers;
    std::vector<std::pair<std::string, Bone>> m_bones;
    LookAt m_lookAt;
    bool m_inIK = false;
};

} // namespace ka
