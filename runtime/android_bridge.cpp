/*
 * Forwards Java calls, field reads and object creation to the AndroidHost service, and turns a
 * missing host or a null object into a logged warning and an empty value. Each function looks the
 * host up anew, so nothing is cached between calls. Callers need no host test of their own, but
 * must accept an empty result.
 */
#include "platform/android.h"

#include "platform/log.h"
#include "platform/services.h"

namespace ka {
namespace android_detail {

JavaValue CallObject(const AndroidJavaObject& object, std::string_view method,
                     std::span<const JavaValue> args) {
    AndroidHost* host = Service<AndroidHost>();
    if (!host) {
        // The name is copied into a std::string because a string literal and a string_view cannot
        // be joined with +.
        Log::Warning("android", "no Android host: call of " + std::string(method) + " ignored");
        return {};
    }
    // Has to pass before Handle() is dereferenced below. The host test comes first, so without a
    // host the warning names that cause even for a null object.
    if (object.IsNull()) {
        Log::Warning("android", "call of " + std::string(method) + " on a null Java object");
        return {};
    }
    return host->Call(*object.Handle(), method, args);
}

JavaValue GetField(const AndroidJavaObject& object, std::string_view field) {
    AndroidHost* host = Service<AndroidHost>();
    if (!host) {
        Log::Warning("android", "no Android host: field " + std::string(field) + " reads null");
        return {};
    }
    if (object.IsNull()) {
        Log::Warning("android", "field " + std::string(field) + " of a null Java object");
        return {};
    }
    return host->GetField(*object.Handle(), field);
}

JavaValue NewObject(std::string_view className, std::span<const JavaValue> args) {
    AndroidHost* host = Service<AndroidHost>();
    // No object exists yet, so the host is the only thing to test.
    if (!host) {
        Log::Warning("android", "no Android host: new " + std::string(className) + " is null");
        return {};
    }
    return host->NewObject(className, args);
}

JavaValue GetStatic(std::string_view className, std::string_view field) {
    AndroidHost* host = Service<AndroidHost>();
    if (!host) {
        Log::Warning("android", "no Android host: " + std::string(className) + "." +
                                    std::string(field) + " reads null");
        return {};
    }
    return host->GetStatic(className, field);
}

JavaValue CallStatic(std::string_view className, std::string_view method,
                     std::span<const JavaValue> args) {
    AndroidHost* host = Service<AndroidHost>();
    // The class is given by name, so there is no Java object to test for null.
    if (!host) {
        Log::Warning("android", "no Android host: call of " + std::string(className) + "." +
                                    std::string(method) + " ignored");
        return {};
    }
    return host->CallStatic(className, method, args);
}

} // namespace android_detail
} // namespace ka
