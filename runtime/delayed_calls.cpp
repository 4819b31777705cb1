/*
 * Keeps the delayed calls in one flat list. Invoke appends, the cancels only set a flag, and
 * RunDue fires what is due and alone erases entries, so a call that is running may add or cancel
 * others. The owner pointer is followed only while the life token still has a target.
 */
#include "runtime/delayed_calls.h"

#include "platform/component.h"
#include "platform/log.h"

#include <algorithm>
#include <exception>

namespace ka {

void DelayedCalls::Invoke(Component& owner, std::string name, double due, double repeat,
                          std::function<void()> fn) {
    m_calls.push_back(
        Call{&owner, owner.Life(), std::move(name), due, repeat, std::move(fn), m_nextSeq++});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
    for (Call& c : m_calls)
        if (c.owner == &owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component& owner) {
    for (Call& c : m_calls)
        if (c.owner == &owner) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && c.name == name && c.life->target;
    });
}

void DelayedCalls::RunDue(double now) {
    const uint64_t horizon = m_nextSeq;
    // Calls fired may ask for more calls; indices stay valid, references do not.
    std::vector<std::pair<double, uint64_t>> due;
    // The list is taken before anything fires, so a call that asks for itself again with no delay
    // waits for the next pass instead of looping here.
    for (const Call& c : m_calls)
        if (!c.cancelled && c.seq < horizon && c.due <= now) due.emplace_back(c.due, c.seq);
    std::sort(due.begin(), due.end());
    for (auto [when, seq] : due) {
        auto it = std::find_if(m_calls.begin(), m_calls.end(),
                               [seq = seq](const Call& c) { return c.seq == seq; });
        if (it == m_calls.end() || it->cancelled) continue;
        if (!it->life->target) {
            it->cancelled = true;
            continue;
        }
        if (it->repeat > 0) {
            // Reschedule before firing so the call may cancel itself.
            Call copy = *it;
            // Counts from the old due time, not from now: due at 1.0 with a repeat of 0.5, a pass
            // at 1.7 fires it once and leaves 1.5, so the next pass fires it again.
            it->due += it->repeat;
            Fire(copy);
        } else {
            it->cancelled = true;
            Call copy = std::move(*it);
            Fire(copy);
        }
    }
    // Fired one-shots had their token moved out, so the flag must be tested before life is
    // followed.
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled || !c.life->target; });
}

void DelayedCalls::Fire(Call& c) {
    if (!c.life->target) return;
    try {
        if (c.fn) {
            c.fn();
        } else if (!c.owner->CallMethod(c.name)) {
            Log::Warning("engine", std::string("Invoke: ") + c.owner->TypeName() +
                                       " has no method \"" + c.name + "\"");
        }
    } catch (const std::exception& e) {
        Log::Error("engine", std::string("exception in delayed call ") + c.name + ": " + e.what());
    }
}

} // namespace ka
