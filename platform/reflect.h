#pragma once
// Field reflection: a component or plain record lists its serialised fields
// once, in a `VisitFields(FieldVisitor&)` member:
//
//     void VisitFields(FieldVisitor& v) {
//         Field(v, "CanPunch", CanPunch);
//         Field(v, "punchSpeed", punchSpeed);
//         Field(v, "armObject", armObject); // Ref<Transform>
//     }
//
// That one list drives prefab loading, Instantiate's reference remapping,
// the compact JSON writer and the overwrite-in-place JSON reader. Visitors
// see fields in declaration order.

#include "platform/math.h"
#include "platform/object.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ka {

class FieldVisitor;

/// A nested record as a visitor sees it.
struct RecordRef {
    void* record;
    void (*visit)(void* record, FieldVisitor& v);
    void VisitFields(FieldVisitor& v) const { visit(record, v); }
};

/// An array field as a visitor sees it: elements are visited as unnamed
/// fields of the element's kind.
class ArrayRef {
public:
    virtual ~ArrayRef() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    virtual void VisitElement(std::size_t i, FieldVisitor& v) = 0;
};

/// Receives each field of a record, by kind. Names are the field names as
/// declared; array elements arrive with an empty name.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Bool(std::string_view name, bool& value) = 0;
    virtual void Int32(std::string_view name, int32_t& value) = 0;
    virtual void Int64(std::string_view name, int64_t& value) = 0;
    virtual void Float(std::string_view name, float& value) = 0;
    virtual void Double(std::string_view name, double& value) = 0;
    virtual void String(std::string_view name, std::string& value) = 0;
    virtual void Vec3(std::string_view name, Vector3& value) = 0;
    virtual void Quat(std::string_view name, Quaternion& value) = 0;
    virtual void Colour(std::string_view name, Color& value) = 0;
    /// An enum as its index into `names` (the enumerators' names in order).
    virtual void Enum(std::string_view name, int32_t& value,
                      std::span<const std::string_view> names) = 0;
    /// A weak reference to an object or component of the same prefab or scene.
    virtual void Reference(std::string_view name, RefBase& ref) = 0;
    virtual void Record(std::string_view name, RecordRef record) = 0;
    virtual void Array(std::string_view name, ArrayRef& array) = 0;
    /// A count or size that content must keep within [min, max] (a shake's
    /// points, a particle budget); readers refuse other values, every other
    /// visitor sees a plain field.
    virtual void BoundedInt32(std::string_view name, int32_t& value, int32_t min, int32_t max) {
        (void)min, (void)max;
        Int32(name, value);
    }
    virtual void BoundedFloat(std::string_view name, float& value, float min, float max) {
        (void)min, (void)max;
        Float(name, value);
    }
    /// The next field visited is a copy that its Field overload turns back
    /// into the real field when the visit returns (an enum by its index, a
    /// clip by its name): a reader must write it during the visit, never
    /// keep its address for later.
    virtual void NextIsCopy() {}
};

/// A type with a field list.
template <class T>
concept Reflected = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

/// Enums opt in by specialising this with their enumerators' names, in order
/// of value starting at 0.
template <class E> struct EnumNames;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::kNames } -> std::convertible_to<std::span<const std::string_view>>;
};

inline void Field(FieldVisitor& v, std::string_view n, bool& x) {
    v.Bool(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, int32_t& x) {
    v.Int32(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, int64_t& x) {
    v.Int64(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, float& x) {
    v.Float(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, double& x) {
    v.Double(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, std::string& x) {
    v.String(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, Vector3& x) {
    v.Vec3(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, Quaternion& x) {
    v.Quat(n, x);
}
inline void Field(FieldVisitor& v, std::string_view n, Color& x) {
    v.Colour(n, x);
}
/// A field whose value content must keep within [min, max]: a count or a
/// size that drives a loop or an allocation.
inline void Field(FieldVisitor& v, std::string_view n, int32_t& x, int32_t min, int32_t max) {
    v.BoundedInt32(n, x, min, max);
}
inline void Field(FieldVisitor& v, std::string_view n, float& x, float min, float max) {
    v.BoundedFloat(n, x, min, max);
}
template <class T> void Field(FieldVisitor& v, std::string_view n, Ref<T>& x) {
    x.SetAccepts([](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    v.Reference(n, x);
}

template <ReflectedEnum E> void Field(FieldVisitor& v, std::string_view n, E& x) {
    int32_t i = static_cast<int32_t>(x);
    v.NextIsCopy();
    v.Enum(n, i, std::span<const std::string_view>(EnumNames<E>::kNames));
    x = static_cast<E>(i);
}

template <Reflected T> void Field(FieldVisitor& v, std::string_view n, T& x) {
    v.Record(n,
             RecordRef{&x, [](void* r, FieldVisitor& fv) { static_cast<T*>(r)->VisitFields(fv); }});
}

template <class T> class VectorRef final : public ArrayRef {
public:
    explicit VectorRef(std::vector<T>& v) : m_v(v) {}
    std::size_t Size() const override { return m_v.size(); }
    void Resize(std::size_t n) override { m_v.resize(n); }
    void VisitElement(std::size_t i, FieldVisitor& v) override;

private:
    std::vector<T>& m_v;
};

template <class T> void Field(FieldVisitor& v, std::string_view n, std::vector<T>& x) {
    VectorRef<T> a(x);
    v.Array(n, a);
}

template <class T> void VectorRef<T>::VisitElement(std::size_t i, FieldVisitor& v) {
    if constexpr (std::is_same_v<T, bool>) {
        bool b = m_v[i]; // std::vector<bool> has no bool&
        Field(v, {}, b);
        m_v[i] = b;
    } else {
        Field(v, {}, m_v[i]);
    }
}

/// A visitor that ignores every field; derive and override what you need.
class FieldVisitorBase : public FieldVisitor {
public:
    void Bool(std::string_view, bool&) override {}
    void Int32(std::string_view, int32_t&) override {}
    void Int64(std::string_view, int64_t&) override {}
    void Float(std::string_view, float&) override {}
    void Double(std::string_view, double&) override {}
    void String(std::string_view, std::string&) override {}
    void Vec3(std::string_view, Vector3&) override {}
    void Quat(std::string_view, Quaternion&) override {}
    void Colour(std::string_view, Color&) override {}
    void Enum(std::string_view, int32_t&, std::span<const std::string_view>) override {}
    void Reference(std::string_view, RefBase&) override {}
    void Record(std::string_view, RecordRef r) override { r.VisitFields(*this); }
    void Array(std::string_view, ArrayRef& a) override {
        for (std::size_t i = 0; i < a.Size(); ++i)
            a.VisitElement(i, *this);
    }
};

} // namespace ka
