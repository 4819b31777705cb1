#pragma once
// Components: the units of behaviour attached to scene objects, with the
// lifecycle hooks the engine calls at fixed moments of a frame.
//
// Hook order for one object, as the engine calls them:
//   Awake -> OnEnable            when the component first becomes active
//   Start                        once, before its first Update (next update pass)
//   Update / LateUpdate          each frame, in creation order of components
//   OnDisable                    when it or an ancestor is switched off
//   OnDisable -> OnDestroy       at the end of the frame it was destroyed in
// Hooks run only while the object is active in the hierarchy and, for
// behaviours, enabled. All hooks run on the main thread.

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/routine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace ka {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// An argument to a method called by name (animation events, buttons).
using MethodArg = std::variant<std::monostate, int32_t, float, std::string, bool>;

class Component : public Object {
public:
    Component() = default;
    /// Copies carry field values only, never identity or lifecycle state.
    Component(const Component& o) : Object(o), m_enabled(o.m_enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Components are made in pools of their size (runtime/component_pool.h),
    // so that a frame's calls walk memory that lies together.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

    /// The registered type name ("PunchManager").
    virtual const char* TypeName() const = 0;
    /// A copy of this component's state for Instantiate, not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// The serialised fields; see platform/reflect.h.
    virtual void VisitFields(FieldVisitor&) {}
    /// What is wrong with the fields as content set them (a list of the
    /// wrong length), naming the field; empty when they are sound. Loading
    /// checks it once, so the component can rely on its fields afterwards.
    virtual std::string CheckFields() const { return {}; }

    GameObject& GetGameObject() const { return *m_owner; }
    Transform& GetTransform() const;
    template <class T> T* GetComponent() const;

    /// Enabled flag; a disabled component gets no hooks (except OnDestroy).
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    /// Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;

    // Named delayed calls in scaled time. They survive the component being
    // disabled or its object deactivated, and die with the component.
    /// Calls the registered method `method` after `delaySeconds`.
    void Invoke(std::string method, float delaySeconds);
    /// Calls `fn` under `name` after `delaySeconds`.
    void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(std::string method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Routines (see platform/routine.h). They stop when the component is
    // destroyed or its object is deactivated, not when it is disabled.
    /// Starts a routine; it runs at once up to its first wait. Refused with a
    /// warning (returns an empty id) while the object is inactive.
    RoutineId StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    RoutineId StartRoutine(std::string name, Routine routine);
    /// Stops every running routine started under `name`.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls a registered method by name; false when there is none or the
    /// argument does not fit it.
    bool CallMethod(std::string_view method, const MethodArg& arg = {});

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that they are not overridden, so the frame loop
    // stops calling them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneGraph;
    friend class Cloner;
    friend class ComponentIndex;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable delivered without a matching OnDisable
    bool m_destroyQueued = false;
    bool m_skipUpdate = false;
    bool m_skipLateUpdate = false;
    std::size_t m_registryIndex = 0;
    // When it joined its object, counted across the engine: the order of
    // components within an object for FindObjectsOfType.
    std::uint64_t m_attachSeq = 0;
};

namespace detail {
/// The concrete class of `c`, as a number. Outside the template below, where
/// GCC 12 folds typeid of the non-dependent `*c` to the static type.
inline std::uintptr_t ConcreteTypeKey(const Component& c) {
    return reinterpret_cast<std::uintptr_t>(&typeid(c));
}
} // namespace detail

/// `c` as a T, or nullptr when it is not one: GetComponent's type check.
/// The answer for each concrete class is remembered the first time it is
/// asked, keyed by the class's type_info, so a lookup costs a table read
/// instead of a dynamic_cast that walks the class tree comparing names.
/// Any thread (the table's slots are atomic).
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T> &&
                         requires(Component * p) { static_cast<T*>(p); }) {
        if (!c) return nullptr;
        // A slot holds a type_info's address with the answer in its low bit
        // (type_info objects are pointer-aligned); a clash only costs a
        // dynamic_cast, never a wrong answer.
        static constexpr std::size_t kSlots = 64;
        static std::atomic<std::uintptr_t> slots[kSlots];
        const std::uintptr_t key = detail::ConcreteTypeKey(*c);
        std::atomic<std::uintptr_t>& slot = slots[(key >> 3) % kSlots];
        const std::uintptr_t seen = slot.load(std::memory_order_relaxed);
        if ((seen & ~std::uintptr_t{1}) == key) return (seen & 1) ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        slot.store(key | (t ? 1 : 0), std::memory_order_relaxed);
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T> const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

/// Components that are behaviours in the engine's sense; same as Component
/// here, kept as a name for readers.
using Behaviour = Component;

/// A registered method: how to call it on a component of its type.
using MethodFn = std::function<bool(Component&, const MethodArg&)>;

/// Component types by name: factories for prefab loading and method tables
/// for calls by name.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    static void Register(std::string_view type, Factory factory);
    static void RegisterMethod(std::string_view type, std::string_view method, MethodFn fn);
    /// nullptr when the type is unknown.
    static std::unique_ptr<Component> Create(std::string_view type);
    static bool Has(std::string_view type);
    static const MethodFn* FindMethod(std::string_view type, std::string_view method);
};

/// Collects a component's methods callable by name.
template <class T> class MethodTable {
public:
    explicit MethodTable(std::string_view type) : m_type(type) {}
    MethodTable& Add(std::string_view name, void (T::*m)()) {
        ComponentRegistry::RegisterMethod(m_type, name, [m](Component& c, const MethodArg&) {
            (static_cast<T&>(c).*m)();
            return true;
        });
        return *this;
    }
    /// A method `T` takes from a base class, called on that base's part of
    /// the component (a call through a pointer converted to `T`'s would
    /// have to adjust it silently).
    template <class B>
    requires(std::is_base_of_v<B, T> &&
             !std::is_same_v<B, T>) MethodTable& Add(std::string_view name, void (B::*m)()) {
        ComponentRegistry::RegisterMethod(m_type, name, [m](Component& c, const MethodArg&) {
            (static_cast<B&>(static_cast<T&>(c)).*m)();
            return true;
        });
        return *this;
    }
    template <class A> MethodTable& Add(std::string_view name, void (T::*m)(A)) {
        using Arg = std::remove_cvref_t<A>;
        ComponentRegistry::RegisterMethod(m_type, name, [m](Component& c, const MethodArg& a) {
            if (const Arg* v = std::get_if<Arg>(&a)) {
                (static_cast<T&>(c).*m)(*v);
                return true;
            }
            if constexpr (std::is_same_v<Arg, float>) {
                if (const int32_t* i = std::get_if<int32_t>(&a)) {
                    (static_cast<T&>(c).*m)(static_cast<float>(*i));
                    return true;
                }
            }
            if (std::holds_alternative<std::monostate>(a)) {
                (static_cast<T&>(c).*m)(Arg{});
                return true;
            }
            return false;
        });
        return *this;
    }

private:
    std::string_view m_type;
};

template <class T>
concept HasMethods = requires(MethodTable<T>& t) {
    T::RegisterMethods(t);
};

template <class T> struct ComponentRegistrar {
    explicit ComponentRegistrar(std::string_view type) {
        ComponentRegistry::Register(
            type, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
        if constexpr (HasMethods<T>) {
            MethodTable<T> t(type);
            T::RegisterMethods(t);
        }
    }
};

} // namespace ka

/// In a component's class body: its type name and copy for Instantiate.
#define KA_COMPONENT(T)                                                                            \
public:                                                                                            \
    static constexpr const char* kTypeName = #T;                                                   \
    const char* TypeName() const override {                                                        \
        return kTypeName;                                                                          \
    }                                                                                              \
    std::unique_ptr<::ka::Component> Clone() const override {                                      \
        return std::make_unique<T>(*this);                                                         \
    }                                                                                              \
                                                                                                   \
private:

/// In one .cpp: registers the type (and its `static void
/// RegisterMethods(MethodTable<T>&)`, when it has one) for loading by name.
#define KA_REGISTER_COMPONENT(T)                                                                   \
    namespace {                                                                                    \
    const ::ka::ComponentRegistrar<T> kRegistrar_##T{#T};                                          \
    }
