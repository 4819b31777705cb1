#pragma once
// A handle to a template that is built the first time someone asks for it:
// a game with many levels plays one at a time, so building all of them
// before the first is start-up time no player sees. Copies share the build,
// so a list handed to several components builds each template once.

#include "platform/game_object.h"
#include "platform/reflect.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace ka {

class LazyTemplate {
public:
    /// Builds the template; an empty handle when it could not be built (the
    /// builder says why).
    using Build = std::function<Ref<GameObject>()>;

    LazyTemplate() = default;
    LazyTemplate(std::nullptr_t) {}
    /// A template that is already built.
    LazyTemplate(GameObject* built) : m_state(std::make_shared<State>(State{built, {}})) {}
    explicit LazyTemplate(Build build)
        : m_state(std::make_shared<State>(State{nullptr, std::move(build)})) {}

    /// The template, built now when it has not been; nullptr when it could
    /// not be built or has gone with its engine.
    GameObject* Get() const {
        if (!m_state) return nullptr;
        if (m_state->build) {
            // Taken out first: a build runs once even if it asks for itself.
            Build build = std::move(m_state->build);
            m_state->build = nullptr;
            m_state->ref = build();
        }
        return m_state->ref.Get();
    }
    /// The template if it has been built, without building it.
    GameObject* Built() const { return m_state && !m_state->build ? m_state->ref.Get() : nullptr; }
    /// Whether a build is still to run.
    bool Pending() const { return m_state && m_state->build; }

    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }

private:
    struct State {
        Ref<GameObject> ref;
        Build build;
    };
    std::shared_ptr<State> m_state;
};

/// Read or written through reflection, the template is built and the field
/// holds it alone from then on, so a visitor that writes it does not change
/// the copies it shared a build with.
inline void Field(FieldVisitor& v, std::string_view n, LazyTemplate& x) {
    Ref<GameObject> ref = x.Get();
    Field(v, n, ref);
    x = LazyTemplate(ref.Get());
}

} // namespace ka
