#pragma once
// The Android bridge as game code uses it: Java objects and classes reached
// by name, their methods called with plain arguments. On a phone the host is
// the JNI layer; on the desktop a host answers the calls the game makes.
// The host is the engine's AndroidHost service (platform/services.h); with
// none set, calls answer null with a warning. Main thread only; every call is
// synchronous.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ka {

/// What a host keeps for one Java object; hosts derive from it.
struct JavaObjectHandle {
    explicit JavaObjectHandle(std::string className) : className(std::move(className)) {}
    virtual ~JavaObjectHandle() = default;
    std::string className;
};

/// A reference to a Java object; empty is Java's null.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaObjectHandle> handle)
        : m_handle(std::move(handle)) {}
    bool IsNull() const { return !m_handle; }
    /// Empty for null.
    std::string ClassName() const { return m_handle ? m_handle->className : std::string(); }
    JavaObjectHandle* Handle() const { return m_handle.get(); }

    /// Calls an instance method; R is void, bool, int32_t, int64_t, float,
    /// double, std::string or AndroidJavaObject. A null object, an unknown
    /// method or a result of another type gives R's empty value.
    template <class R = void, class... A> R Call(std::string_view method, A&&... args) const;
    /// Reads an instance field; R as for Call.
    template <class R> R Get(std::string_view field) const;
    /// A new object of the Java class, made with its constructor taking
    /// `args`; null when the host cannot make one.
    template <class... A> static AndroidJavaObject New(std::string_view className, A&&... args);

private:
    std::shared_ptr<JavaObjectHandle> m_handle;
};

/// One argument or result of a Java call.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<int64_t>, AndroidJavaObject>;

/// The bridge behind the calls: the JNI layer on a phone, a desktop host here.
class AndroidHost {
public:
    virtual ~AndroidHost() = default;
    virtual JavaValue GetStatic(std::string_view className, std::string_view field) = 0;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                                 std::span<const JavaValue> args) = 0;
    virtual JavaValue Call(JavaObjectHandle& object, std::string_view method,
                           std::span<const JavaValue> args) = 0;
    /// An instance field; null by default.
    virtual JavaValue GetField(JavaObjectHandle& /*object*/, std::string_view /*field*/) {
        return {};
    }
    /// A new object; null by default (the host makes no objects).
    virtual JavaValue NewObject(std::string_view /*className*/,
                                std::span<const JavaValue> /*args*/) {
        return {};
    }
};

/// A Java class by its qualified name ("com.zarn.device.ZARNMonetization").
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : m_className(std::move(className)) {}
    template <class R> R GetStatic(std::string_view field) const;
    template <class R = void, class... A> R CallStatic(std::string_view method, A&&... args) const;

private:
    std::string m_className;
};

namespace android_detail {

JavaValue CallObject(const AndroidJavaObject& object, std::string_view method,
                     std::span<const JavaValue> args);
JavaValue GetField(const AndroidJavaObject& object, std::string_view field);
JavaValue NewObject(std::string_view className, std::span<const JavaValue> args);
JavaValue GetStatic(std::string_view className, std::string_view field);
JavaValue CallStatic(std::string_view className, std::string_view method,
                     std::span<const JavaValue> args);

template <class R> R As(JavaValue&& v) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        if (R* r = std::get_if<R>(&v)) return std::move(*r);
        return R{};
    }
}

template <class A> JavaValue Arg(A&& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
                  std::is_same_v<T, std::string_view>)
        return JavaValue(std::string(a));
    else if constexpr (std::is_array_v<T>)
        return JavaValue(std::string(a));
    else
        return JavaValue(std::forward<A>(a));
}

} // namespace android_detail

template <class R, class... A>
R AndroidJavaObject::Call(std::string_view method, A&&... args) const {
    const JavaValue list[] = {JavaValue{}, android_detail::Arg(std::forward<A>(args))...};
    return android_detail::As<R>(
        android_detail::CallObject(*this, method, std::span<const JavaValue>(list).subspan(1)));
}

template <class R> R AndroidJavaObject::Get(std::string_view field) const {
    return android_detail::As<R>(android_detail::GetField(*this, field));
}

template <class... A>
AndroidJavaObject AndroidJavaObject::New(std::string_view className, A&&... args) {
    const JavaValue list[] = {JavaValue{}, android_detail::Arg(std::forward<A>(args))...};
    return android_detail::As<AndroidJavaObject>(
        android_detail::NewObject(className, std::span<const JavaValue>(list).subspan(1)));
}

template <class R> R AndroidJavaClass::GetStatic(std::string_view field) const {
    return android_detail::As<R>(android_detail::GetStatic(m_className, field));
}

template <class R, class... A>
R AndroidJavaClass::CallStatic(std::string_view method, A&&... args) const {
    const JavaValue list[] = {JavaValue{}, android_detail::Arg(std::forward<A>(args))...};
    return android_detail::As<R>(android_detail::CallStatic(
        m_className, method, std::span<const JavaValue>(list).subspan(1)));
}

/// The engine's own Java class on a phone, whose static "currentActivity"
/// is the app's activity.
inline constexpr std::string_view kAndroidPlayerClass = "com.knockabout.engine.GamePlayer";

} // namespace ka
