#pragma once
// Which implementation of each outside-service interface the running game
// uses (preference store, Android bridge, browser, review, remote
// configuration, connectivity, ad networks, consent, analytics). The
// registry belongs to the engine, so nothing outlives it: scenes/ and app/ fill it at start, tests fill it with
// ScopedService, which puts back what was there. Main thread only.

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace ka {

/// Implementations by interface type; at most one per interface.
class ServiceRegistry {
public:
    /// Replaces the implementation of `I`; nullptr removes it.
    template <class I> void Set(std::shared_ptr<I> impl) {
        if (impl)
            m_services[std::type_index(typeid(I))] = std::move(impl);
        else
            m_services.erase(std::type_index(typeid(I)));
    }
    /// The implementation of `I`, or nullptr when none is set.
    template <class I> I* Get() const { return Share<I>().get(); }
    /// The implementation of `I` as a shared owner (for worker threads that
    /// must keep it alive), or nullptr.
    template <class I> std::shared_ptr<I> Share() const {
        auto it = m_services.find(std::type_index(typeid(I)));
        if (it == m_services.end()) return nullptr;
        return std::static_pointer_cast<I>(it->second);
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
};

/// The current engine's registry; there must be a current engine.
ServiceRegistry& Services();
/// The current engine's implementation of `I`; nullptr without an engine or
/// without one set.
template <class I> I* Service();

/// Sets `I` for its own lifetime and then restores the previous one.
template <class I> class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<I> impl) : m_previous(Services().Share<I>()) {
        Services().Set<I>(std::move(impl));
    }
    ~ScopedService() { Services().Set<I>(std::move(m_previous)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    std::shared_ptr<I> m_previous;
};

bool HasServiceRegistry();

template <class I> I* Service() {
    return HasServiceRegistry() ? Services().Get<I>() : nullptr;
}

} // namespace ka
