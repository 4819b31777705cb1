/*
 * Turns preference types into text and finds the shared preference store, creating an in-memory
 * one when none is installed.
 */
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/prefs_memory.h"

namespace ka {

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    case PrefType::String:
        return "string";
    }
    return "?";
}

PrefStore& PlayerPrefs::Store() {
    ServiceRegistry& services = Services();
    if (PrefStore* store = services.Get<PrefStore>()) return *store;
    Log::Warning("prefs", "no preference store installed; values are kept in memory only");
    auto fallback = std::make_shared<MemoryPrefStore>();
    // Registering the fallback lets later calls find it and keeps it alive after the local pointer
    // goes.
    services.Set<PrefStore>(fallback);
    return *fallback;
}

} // namespace ka
