#pragma once
// The identity every scene object and component carries, and the weak
// handle (`Ref<T>`) through which game code refers to one.

#include <cassert>
#include <memory>

namespace ka {

class Object;

/// Shared by an object and every handle to it; cleared when the object is
/// destroyed so that handles read as empty. Read and cleared on the main
/// thread only; handles may be copied on any thread.
struct LifeToken {
    Object* target = nullptr;
};

/// Base of everything a `Ref` can point at.
class Object {
public:
    Object() : m_life(std::make_shared<LifeToken>(LifeToken{this})) {}
    /// A copy is a new object: it gets its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_life->target = nullptr; }

    /// The handle shared with every `Ref` to this object.
    const std::shared_ptr<LifeToken>& Life() const { return m_life; }

protected:
    /// Marks the object dead for every handle ahead of its deletion.
    void KillHandles() { m_life->target = nullptr; }

private:
    std::shared_ptr<LifeToken> m_life;
};

/// Type-erased weak handle; what the field reflection sees of a `Ref<T>`.
/// It carries no virtual functions, so a `Ref<T>` member needs no complete
/// `T` where it is merely held: the type check that data loading needs is
/// installed by `Field` (platform/reflect.h), where `T` is complete.
class RefBase {
public:
    using Accepts = bool (*)(Object*);

    Object* GetObject() const { return m_life ? m_life->target : nullptr; }
    /// Points at `o` if it has the handle's type; returns false (and leaves
    /// the handle unchanged) otherwise, or when no type check is installed.
    /// nullptr clears the handle.
    bool Assign(Object* o) {
        if (!o) {
            m_life.reset();
            return true;
        }
        if (!m_accepts || !m_accepts(o)) return false;
        m_life = o->Life();
        return true;
    }
    void Reset() { m_life.reset(); }
    void SetAccepts(Accepts accepts) { m_accepts = accepts; }

protected:
    std::shared_ptr<LifeToken> m_life;
    Accepts m_accepts = nullptr;
};

/// Weak handle to a scene object or component: empty once the target is
/// destroyed. No ownership.
template <class T> class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) m_life = static_cast<const Object*>(p)->Life();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.Get()) {}
    Ref(const Ref& o) = default;
    Ref& operator=(const Ref& o) = default;

    T* Get() const {
        Object* o = GetObject();
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
};

} // namespace ka
