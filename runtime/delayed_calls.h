#pragma once
// Named delayed and repeating calls of components, in scaled time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class Component;
struct LifeToken;

/// Cancelled only by name, by CancelAll, or by the owner's destruction.
/// Main thread only.
class DelayedCalls {
public:
    /// `fn` empty: the owner's registered method `name` is called.
    void Invoke(Component& owner, std::string name, double due, double repeat,
                std::function<void()> fn);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    /// Fires the calls due at scaled time `now` that were asked for before
    /// this pass began, by due time and then by order of asking.
    void RunDue(double now);
    std::size_t Size() const { return m_calls.size(); }

private:
    struct Call {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        double due;
        double repeat; // <= 0: once
        std::function<void()> fn;
        uint64_t seq;
        bool cancelled = false;
    };
    void Fire(Call& c);
    std::vector<Call> m_calls;
    uint64_t m_nextSeq = 1;
};

} // namespace ka
