#include "platform/log.h"
#include "platform/prefs.h"
#include "runtime/prefs_memory.h"

namespace ka {
namespace {

PrefStore* g_installed = nullptr;

} // namespace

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

PrefStore* PlayerPrefs::Install(PrefStore* store) {
    PrefStore* previous = g_installed;
    g_installed = store;
    return previous;
}

PrefStore& PlayerPrefs::Store() {
    if (g_installed) return *g_installed;
    static MemoryPrefStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("prefs", "no preference store installed; values are kept in memory only");
    }
    return fallback;
}

} // namespace ka
