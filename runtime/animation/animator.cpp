/*
 * Runs layered state machines of procedural clips over a hierarchy of named bones. `layers` holds
 * the authored states and transitions, while `m_layers` holds the run state at the same index, and
 * Prepare brings the two back in step. One Advance call binds bones if needed, consumes triggers,
 * moves each layer's time and fires its events, then Pose rebuilds the bones from rest and RunIK
 * turns some of them toward a look-at point. Event receivers and IK callbacks may call back into
 * the animator, so indices and references taken before such a call have to be checked or fetched
 * again after it.
 */
#include "platform/animation.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "runtime/animation/animator_system.h"
#include "runtime/animation/procedural_clips.h"
#include "runtime/scene_graph.h"

#include <algorithm>
#include <cmath>

namespace ka {

KA_REGISTER_COMPONENT(Animator)

void AnimationEvent::VisitFields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "functionName", functionName);
    Field(v, "argument", argument);
    Field(v, "intParameter", intParameter);
    Field(v, "floatParameter", floatParameter);
    Field(v, "stringParameter", stringParameter);
    Field(v, "boolParameter", boolParameter);
}

void AnimatorState::VisitFields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "clip", clip);
    Field(v, "length", length);
    Field(v, "speed", speed);
    Field(v, "loop", loop);
    Field(v, "next", next);
    Field(v, "events", events);
}

void AnimatorTransition::VisitFields(FieldVisitor& v) {
    Field(v, "trigger", trigger);
    Field(v, "from", from);
    Field(v, "to", to);
}

void AnimatorLayer::VisitFields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "defaultWeight", defaultWeight);
    Field(v, "ikPass", ikPass);
    Field(v, "states", states);
    Field(v, "transitions", transitions);
}

std::vector<AnimatorLayer> BuiltinController(std::string_view name) {
    AnimatorLayer base;
    base.name = "Base";
    base.ikPass = true;
    // Length 0 makes StateLength fall back to the clip's own length, so Idle lasts 2 seconds per
    // pass and Shiver 0.25.
    base.states = {AnimatorState{"Idle", "Idle", 0, 1, true, "", {}},
                   AnimatorState{"Shiver", "Shiver", 0, 1, true, "", {}}};
    // An empty `from` matches any current state, so Shiv also restarts Shiver while it is already
    // playing.
    base.transitions = {{"Shiv", "", "Shiver"}, {"Idle", "", "Idle"}};
    if (name == "Character") return {base};
    if (name == "Enemy") {
        AnimatorLayer hit;
        hit.name = "Hit";
        // Weight 0 keeps this layer out of Pose until SetLayerWeight raises it. Its triggers, time
        // and events run regardless, because AdvanceLayer does not look at the weight.
        hit.defaultWeight = 0;
        AnimationEvent done;
        // Equal to the length of the HitReaction clip, so the event fires as the state ends, just
        // before the layer goes on to Empty.
        done.time = 0.6f;
        done.functionName = "ChangeLayerWeightMultiHitEvent";
        // Empty names no clip, so Pose skips the layer while it rests here.
        hit.states = {AnimatorState{"Empty", "", 1, 1, true, "", {}},
                      AnimatorState{"Hit", "HitReaction", 0, 1, false, "Empty", {done}}};
        hit.transitions = {{"Hit", "", "Hit"}};
        return {base, hit};
    }
    if (name == "Archer") {
        AnimatorLayer archer;
        archer.name = "Base";
        archer.states = {AnimatorState{"Idle", "Hold", 0, 1, true, "", {}},
                         AnimatorState{"Throw", "Throw", 0, 1, false, "Idle", {}}};
        archer.transitions = {{"Throw", "", "Throw"}};
        return {archer};
    }
    return {};
}

void Animator::VisitFields(FieldVisitor& v) {
    Field(v, "controller", controller);
    Field(v, "layers", layers);
    Field(v, "speed", speed);
    Field(v, "updateMode", updateMode);
}

void Animator::Awake() {
    // A copy made by Instantiate carries the original's run state; start afresh.
    m_resolved.clear();
    m_layers.clear();
    m_triggers.clear();
    m_bones.clear();
    m_bound = false;
    // With m_layers emptied, Prepare gives each layer its starting weight again and enters its
    // first state.
    Prepare();
}

void Animator::OnEnable() {
    AnimatorSystem::Get().Register(*this);
}

void Animator::Prepare() {
    // Fields may be filled in after the component woke (code that builds an
    // object by hand), so the run state follows the controller lazily.
    if (layers.empty() && !controller.empty() && m_resolved != controller) {
        // Stored before the lookup, so an unknown name is looked up and warned about once rather
        // than on every call. Layers that were filled in directly win, since the name is resolved
        // only while `layers` is empty.
        m_resolved = controller;
        layers = BuiltinController(controller);
        if (layers.empty())
            Log::Warning("animation", "no controller \"" + controller + "\" for the animator of " +
                                          GetGameObject().Name());
    }
    // Layers that were already running keep their state, time and weight. Growing from one layer
    // to two enters only layer 1, and shrinking just drops the runs at the end.
    if (m_layers.size() != layers.size()) {
        const std::size_t old = m_layers.size();
        m_layers.resize(layers.size());
        for (std::size_t i = old; i < layers.size(); ++i) {
            // The base layer starts at full weight whatever its defaultWeight says.
            m_layers[i].weight = i == 0 ? 1.0f : Mathf::Clamp01(layers[i].defaultWeight);
            if (!layers[i].states.empty()) EnterState(static_cast<int>(i), 0);
        }
        m_bound = false; // new clips may move bones not looked up yet
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // State lists can change while the layer count stays the same, so the index is checked on
        // each call. The size is cast to int because -1 compared as unsigned would count as past
        // the end.
        LayerRun& run = m_layers[i];
        if (run.state >= static_cast<int>(layers[i].states.size()))
            run.state = layers[i].states.empty() ? -1 : 0;
        else if (run.state < 0 && !layers[i].states.empty())
            EnterState(static_cast<int>(i), 0);
    }
}

void Animator::Rebind() {
    // Back to rest first, so a bone found again keeps its true rest pose.
    for (auto& [name, b] : m_bones)
        if (b.posed && b.transform) {
            b.transform->SetLocalPosition(b.restPosition);
            b.transform->SetLocalRotation(b.restRotation);
        }
    m_bones.clear();
    // RunIK turns these four, so they are bound even when no clip moves them. The views added
    // below point into the static clip tables and outlive this call.
    std::vector<std::string_view> names{"Head", "Spine", "LeftEye", "RightEye"};
    for (const AnimatorLayer& l : layers)
        for (const AnimatorState& s : l.states)
            if (const ProceduralClip* c = FindProceduralClip(s.clip))
                for (std::string_view b : c->bones)
                    if (std::find(names.begin(), names.end(), b) == names.end()) names.push_back(b);
    // Depth first over the descendants; the first bone of a name wins.
    std::vector<Transform*> stack(GetTransform().Children().rbegin(),
                                  GetTransform().Children().rend());
    // The animator's own transform is not on the stack, so it cannot become a bone. Children are
    // pushed in reverse to be popped in sibling order: A with child A1, then B, is visited as A,
    // A1, B.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const std::string& n = t->GetGameObject().Name();
        if (std::find(names.begin(), names.end(), n) != names.end() && !FindBone(n)) {
            Bone b;
            b.transform = t;
            b.restPosition = t->LocalPosition();
            b.restRotation = t->LocalRotation();
            m_bones.emplace_back(n, b);
        }
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
            stack.push_back(*it);
    }
}

// A bone whose transform reads empty counts as missing, so callers may use b->transform after
// checking the result alone. The pointer leads into m_bones and does not outlast a Rebind.
Animator::Bone* Animator::FindBone(std::string_view name) {
    for (auto& [n, b] : m_bones)
        if (n == name) return b.transform ? &b : nullptr;
    return nullptr;
}

// Setting a trigger twice before it is used still gives one transition. Triggers are shared by all
// layers, and the lowest layer with a matching transition consumes it. One that matches nothing
// stays set until ResetTrigger or Awake.
void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) m_triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(m_triggers, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Needed first, so a layer whose data was just filled in has a run state to receive the
    // weight.
    Prepare();
    // Layer 0 stays at the weight of 1 that Prepare gave it, and a request to change it is
    // ignored.
    if (layer <= 0 || layer >= LayerCount()) return;
    m_layers[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return m_layers[static_cast<std::size_t>(layer)].weight;
}

// Enters the state from time 0 even if it is already current, and leaves pending triggers alone.
// For an unknown layer or state it returns false and the current state goes on.
bool Animator::Play(std::string_view state, int layer) {
    Prepare();
    if (layer < 0 || layer >= LayerCount()) return false;
    const int i = FindState(layer, state);
    if (i < 0) return false;
    EnterState(layer, i);
    return true;
}

std::string Animator::CurrentState(int layer) const {
    // Both lists are checked because a const method cannot call Prepare, and their lengths may
    // differ until it next runs.
    if (layer < 0 || layer >= LayerCount() || static_cast<std::size_t>(layer) >= layers.size())
        return {};
    const int state = m_layers[static_cast<std::size_t>(layer)].state;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return {};
    return states[static_cast<std::size_t>(state)].name;
}

float Animator::CurrentStateTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return m_layers[static_cast<std::size_t>(layer)].time;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // RunIK clears m_lookAt at the start of each pass, so a value stored outside one would be lost
    // before it was used.
    if (!m_inIK) {
        Log::Warning("animation", "SetLookAtWeight outside OnAnimatorIK is ignored");
        return;
    }
    m_lookAt.weight = Mathf::Clamp01(weight);
    m_lookAt.body = Mathf::Clamp01(bodyWeight);
    m_lookAt.head = Mathf::Clamp01(headWeight);
    m_lookAt.eyes = Mathf::Clamp01(eyesWeight);
    m_lookAt.clamp = Mathf::Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(const Vector3& worldPosition) {
    if (!m_inIK) {
        Log::Warning("animation", "SetLookAtPosition outside OnAnimatorIK is ignored");
        return;
    }
    // RunIK turns bones only if the same pass also set a weight above 0.
    m_lookAt.position = worldPosition;
}

// Gives -1 for an unknown layer or name. When two states share a name, the first one is found.
int Animator::FindState(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::EnterState(int layer, int state) {
    LayerRun& run = m_layers[static_cast<std::size_t>(layer)];
    run.state = state;
    run.time = 0;
    // Counts entries so AdvanceLayer can tell that an event handler entered a state, even the same
    // one again, which comparing indices would miss.
    ++run.entered;
}

// The result is above zero in each case, which the fmod in AdvanceLayer and the division in Pose
// rely on.
float Animator::StateLength(const AnimatorState& s) const {
    if (s.length > 0) return s.length;
    if (const ProceduralClip* c = FindProceduralClip(s.clip)) return c->length;
    return 1;
}

// Takes at most one transition per call, the first in list order that fits. A trigger is consumed
// only by a transition that is taken, so one whose `from` does not match waits until that state is
// reached.
void Animator::RunTransitions(int layer) {
    const AnimatorLayer& l = layers[static_cast<std::size_t>(layer)];
    const int state = m_layers[static_cast<std::size_t>(layer)].state;
    for (const AnimatorTransition& t : l.transitions) {
        if (!IsTriggerSet(t.trigger)) continue;
        if (!t.from.empty() &&
            (state < 0 || t.from != l.states[static_cast<std::size_t>(state)].name))
            continue;
        const int to = FindState(layer, t.to);
        if (to < 0) continue;
        ResetTrigger(t.trigger);
        EnterState(layer, to);
        return;
    }
}

// The window includes `from` and leaves out `to`, so neighbouring frames do not fire an event
// twice: with steps 0.5 to 0.6 and 0.6 to 0.7, an event at 0.6 fires in the second. inclusiveEnd
// closes the window for a state that ends at `to` and has no later step.
void Animator::FireEvents(int layer, int state, float from, float to, bool inclusiveEnd) {
    // Collected first: a receiver may change this animator's controller.
    std::vector<AnimationEvent> due;
    for (const AnimationEvent& e :
         layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].events)
        if (e.time >= from && (e.time < to || (inclusiveEnd && e.time <= to))) due.push_back(e);
    if (due.empty()) return;
    // Stable, so events with equal times keep their order in the list.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const AnimationEvent& e : due) {
        MethodArg arg;
        switch (e.argument) {
        case AnimationEventArgument::None:
            break;
        case AnimationEventArgument::Int:
            arg = e.intParameter;
            break;
        case AnimationEventArgument::Float:
            arg = e.floatParameter;
            break;
        case AnimationEventArgument::String:
            arg = e.stringParameter;
            break;
        case AnimationEventArgument::Bool:
            arg = e.boolParameter;
            break;
        }
        // Gathered anew for each event, because an earlier handler may have changed the
        // components. The handles let the loop below skip a receiver that another one destroyed.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : GetGameObject().Components())
            if (ComponentRegistry::FindMethod(c->TypeName(), e.functionName))
                receivers.emplace_back(c.get());
        if (receivers.empty()) {
            Log::Warning("animation", "animation event \"" + e.functionName + "\" on " +
                                          GetGameObject().Name() + " has no receiver");
            continue;
        }
        for (const auto& r : receivers)
            if (Component* c = r.Get())
                SceneGraph::Call(*c, "animation event",
                                 [&] { c->CallMethod(e.functionName, arg); });
    }
}

void Animator::AdvanceLayer(int layer, float dt) {
    const auto li = static_cast<std::size_t>(layer);
    // Triggers come before time, so a state entered here already moves by this frame's step.
    RunTransitions(layer);
    const int state = m_layers[li].state;
    if (state < 0) return;
    const AnimatorState& st = layers[li].states[static_cast<std::size_t>(state)];
    // Length and loop are copied out because `st` may dangle once an event handler rewrites
    // `layers`.
    const float length = StateLength(st);
    const bool loop = st.loop;
    // Negative speeds count as 0, so time does not run backwards. A zero step fires no events,
    // though a transition taken above still stands.
    const float step = dt * std::max(0.0f, speed) * std::max(0.0f, st.speed);
    if (step <= 0) return;
    // Events may move the layer to another state (which then owns it) or
    // even rewrite the controller: everything is looked up again after them.
    const uint32_t entered = m_layers[li].entered;
    // When this is true, the caller must return without writing the time or following `next`,
    // since the layer now belongs to a different entry.
    auto moved = [&] {
        return li >= m_layers.size() || li >= layers.size() || m_layers[li].entered != entered ||
               static_cast<std::size_t>(state) >= layers[li].states.size();
    };
    float from = m_layers[li].time;
    float to = from + step;
    // With length 0.25, time 0.2 and a step of 0.4, the events of 0.2 to 0.25 fire, then those of
    // 0 to 0.25, then those of 0 to 0.1.
    if (loop) {
        // A long frame may wrap several times; events fire once per pass.
        for (int passes = 0; to >= length && passes < 16; ++passes) {
            // Set before the events, so a handler asking for the state's time sees the end of the
            // pass.
            m_layers[li].time = length;
            // The end is left out here, so in a looping state an event has to lie before the
            // length to fire.
            FireEvents(layer, state, from, length, false);
            if (moved()) return;
            to -= length;
            from = 0;
        }
        // Past 16 passes the rest are skipped without events. From 0 to 10 with length 0.25, 16
        // passes leave 6, which fmod brings to 0.
        to = std::fmod(to, length);
        // Written before the events; writing it afterwards would overwrite the 0 of a state that a
        // handler had just entered.
        m_layers[li].time = to;
        FireEvents(layer, state, from, to, false);
        return;
    }
    if (from >= length) return; // holding the last pose
    const bool ended = to >= length;
    to = std::min(to, length);
    m_layers[li].time = to;
    // The closed end lets an event placed exactly at the length fire. It fires once, because later
    // calls return at the check above.
    FireEvents(layer, state, from, to, ended);
    // A state chosen by an event handler takes precedence over `next`.
    if (moved() || !ended) return;
    const std::string& next = layers[li].states[static_cast<std::size_t>(state)].next;
    if (next.empty()) return;
    // Time beyond the end is not carried over, so the next state starts at 0.
    if (const int n = FindState(layer, next); n >= 0) EnterState(layer, n);
}

namespace {

// Wraps a callable as a PoseSink, so Pose can hand a clip a lambda that knows the current layer's
// weight.
class BoneSink final : public PoseSink {
public:
    BoneSink(std::function<void(std::string_view, const Vector3&, const Vector3&)> f)
        : m_f(std::move(f)) {}
    void Bone(std::string_view bone, const Vector3& offset, const Vector3& euler) override {
        m_f(bone, offset, euler);
    }

private:
    std::function<void(std::string_view, const Vector3&, const Vector3&)> m_f;
};

} // namespace

void Animator::Pose() {
    // Going back to rest first keeps offsets from piling up from frame to frame. Bones that were
    // not posed last time are left as they are, so other code may move them.
    for (auto& [name, b] : m_bones) {
        if (b.posed && b.transform) {
            b.transform->SetLocalPosition(b.restPosition);
            b.transform->SetLocalRotation(b.restRotation);
        }
        b.posed = false;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerRun& run = m_layers[i];
        if (run.state < 0 || run.weight <= 0) continue;
        const AnimatorState& st = layers[i].states[static_cast<std::size_t>(run.state)];
        const ProceduralClip* clip = FindProceduralClip(st.clip);
        if (!clip) continue;
        // The clip's own timeline, stretched to the state's length.
        const float t = run.time * clip->length / StateLength(st);
        const float w = run.weight;
        // Layers add up on a shared bone in index order, each scaled by its weight. At weight 0.5,
        // the -25 degree peak of HitReaction's spine becomes -12.5.
        BoneSink sink([&](std::string_view bone, const Vector3& offset, const Vector3& euler) {
            Bone* b = FindBone(bone);
            // A rig may lack some of a clip's bones; those are skipped.
            if (!b) return;
            Transform& tr = *b->transform;
            tr.SetLocalPosition(tr.LocalPosition() + offset * w);
            tr.SetLocalRotation(tr.LocalRotation() * Quaternion::Euler(euler * w));
            // A zero offset marks the bone too, which is how Hold keeps its bones pinned at rest.
            b->posed = true;
        });
        clip->pose(t, sink);
    }
}

namespace {

/// Turns `bone` so its forward moves `amount` (0..1) of the way toward
/// `target`, never more than `maxDegrees` from where it points now.
void TurnToward(Transform& bone, const Vector3& target, float amount, float maxDegrees) {
    const Vector3 to = (target - bone.Position()).Normalized();
    if (to.SqrMagnitude() == 0 || amount <= 0) return;
    const Quaternion current = bone.Rotation();
    const Vector3 forward = current * Vector3::Forward();
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    const float cosAngle = Mathf::Clamp(Vector3::Dot(forward, to), -1, 1);
    float angle = std::acos(cosAngle) * kRad2Deg;
    if (angle < 1e-3f) return;
    Vector3 axis = Vector3::Cross(forward, to);
    if (axis.SqrMagnitude() < 1e-10f) axis = current * Vector3::Up(); // straight behind
    // The limit applies before the amount: a target 120 degrees away with a limit of 90 and an
    // amount of 0.5 turns the bone by 45.
    angle = std::min(angle, maxDegrees);
    bone.SetRotation(Quaternion::AngleAxis(angle * amount, axis) * current);
}

} // namespace

void Animator::RunIK() {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].ikPass) continue;
        // Each pass starts blank, so a component has to set its look-at again in every
        // OnAnimatorIK call.
        m_lookAt = {};
        m_inIK = true;
        // Handles rather than pointers, because one callback may destroy a component that is still
        // waiting for its turn.
        std::vector<Ref<Component>> targets;
        for (const auto& c : GetGameObject().Components())
            targets.emplace_back(c.get());
        for (const auto& r : targets)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                SceneGraph::Call(*c, "OnAnimatorIK", [&] { c->OnAnimatorIK(static_cast<int>(i)); });
        m_inIK = false;
        if (m_lookAt.weight <= 0 || !m_lookAt.position) continue;
        // Clamp 0 leaves the turn free, 1 forbids it; 0.5 allows 90 degrees.
        const float maxDegrees = 180 * (1 - m_lookAt.clamp);
        const Vector3 p = *m_lookAt.position;
        auto turn = [&](std::string_view name, float part) {
            if (Bone* b = FindBone(name); b && part > 0) {
                TurnToward(*b->transform, p, m_lookAt.weight * part, maxDegrees);
                // Makes the next Pose undo the turn. Otherwise a bone that no clip moves would
                // start each frame from the last turned position.
                b->posed = true;
            }
        };
        // Where the head hangs under the spine, the spine's turn carries it along, so the head is
        // turned afterwards from where that left it.
        turn("Spine", m_lookAt.body);
        turn("Head", m_lookAt.head);
        turn("LeftEye", m_lookAt.eyes);
        turn("RightEye", m_lookAt.eyes);
    }
}

void Animator::Advance(float dt) {
    Prepare();
    if (!m_bound) {
        // Late, so a rig built after the animator was added is still found.
        Rebind();
        m_bound = true;
    }
    // Both sizes are tested on each round because an event on one layer may resize either list.
    for (std::size_t i = 0; i < layers.size() && i < m_layers.size(); ++i)
        AdvanceLayer(static_cast<int>(i), dt);
    Prepare(); // an event may have rewritten the controller
    Pose();
    RunIK();
}

} // namespace ka
