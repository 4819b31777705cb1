/*
 * Maps type names to factories and named methods, so components can be created and called by
 * string. Registration fills the table and the lookups only read it, reporting unknown names as
 * null or false.
 */
#include "platform/component.h"

#include <map>
#include <string>

namespace ka {
namespace {

// Factory and methods register separately, in either order, so an entry may have methods but a
// null factory.
struct TypeInfo {
    ComponentRegistry::Factory factory = nullptr;
    std::map<std::string, MethodFn, std::less<>> methods;
};

// Filled by static registrars before main(); a function-local static keeps
// the initialisation order safe.
std::map<std::string, TypeInfo, std::less<>>& Types() {
    static std::map<std::string, TypeInfo, std::less<>> types;
    return types;
}

} // namespace

void ComponentRegistry::Register(std::string_view type, Factory factory) {
    // Registering a type again replaces its factory and keeps its methods.
    Types()[std::string(type)].factory = factory;
}

void ComponentRegistry::RegisterMethod(std::string_view type, std::string_view method,
                                       MethodFn fn) {
    Types()[std::string(type)].methods[std::string(method)] = std::move(fn);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view type) {
    auto it = Types().find(type);
    if (it == Types().end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

bool ComponentRegistry::Has(std::string_view type) {
    auto it = Types().find(type);
    return it != Types().end() && it->second.factory;
}

const MethodFn* ComponentRegistry::FindMethod(std::string_view type, std::string_view method) {
    auto it = Types().find(type);
    if (it == Types().end()) return nullptr;
    auto m = it->second.methods.find(method);
    // The pointer refers into the map, whose nodes stay put as others are added; registering the
    // same method again changes the function behind it.
    return m == it->second.methods.end() ? nullptr : &m->second;
}

} // namespace ka
