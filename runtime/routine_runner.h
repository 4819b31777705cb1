#pragma once
// Runs the routines of components: resumes each when what it waits for has
// come, and destroys it when it ends or is stopped.

#include "platform/routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class Clock;
class Component;
struct LifeToken;

/// Main thread only.
class RoutineRunner {
public:
    enum class Phase { Frame, EndOfFrame };
    ~RoutineRunner();

    RoutineId Start(Component& owner, std::string name, Routine routine, const Clock& clock);
    void Stop(const Component& owner, std::string_view name);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over in this phase.
    void Resume(Phase phase, const Clock& clock);
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    /// Steps one routine; true when it has ended.
    bool Advance(Entry& e, Routine::Handle h, Phase phase, const Clock& clock);
    void Finish(Entry& e);
    void Sweep();
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Entry*> m_running; // routines on the stack, innermost last
    int m_resuming = 0;            // inside Resume: sweeping would move entries
    uint64_t m_nextId = 1;
};

} // namespace ka
