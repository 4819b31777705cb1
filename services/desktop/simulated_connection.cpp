/*
 * Plays out connection checks on the simulation core's clock. StartConnectionCheck and Deliver
 * call Schedule, which posts a delayed task to the core; that task hands the answer to the poster,
 * and Deliver records it, plans the next check and calls the handlers. A generation number ties an
 * answer to the start it belongs to, so Stop or a restart need not cancel tasks already posted.
 */
#include "services/desktop/simulated_connection.h"

#include "platform/number_text.h"
#include "services/sim_callbacks.h"

#include <algorithm>
#include <charconv>

namespace ka {
namespace {

bool ParseSeconds(std::string_view text, float& out) {
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text: "5s" is refused because parsing ends at the "s". The
    // comparison also turns away NaN, which is not >= 0.
    return ec == std::errc{} && end == text.data() + text.size() && out >= 0;
}

} // namespace

bool SimulatedConnectionSettings::Apply(std::string_view key, std::string_view value,
                                        std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(key) + "=" + std::string(value) + ": " + why;
        return false;
    };
    if (key == "online") {
        if (value != "true" && value != "false") return fail("true or false");
        online = value == "true";
        return true;
    }
    float* seconds = key == "latency"    ? &latencySeconds
                     : key == "interval" ? &intervalSeconds
                                         : nullptr;
    if (!seconds)
        return fail("not a setting of the simulated connection (online, latency, "
                    "interval)");
    if (!ParseSeconds(value, *seconds)) return fail("seconds, not negative");
    return true;
}

SimulatedConnection::SimulatedConnection(SimulatedConnectionSettings settings,
                                         std::shared_ptr<SimCallbacks> core, Post post)
    : m_settings(settings), m_post(std::move(post)), m_seat(std::move(core), false, 1) {
    // Set here and not in the initializer list: m_strand is declared before m_seat, so its
    // initializer would run before the seat exists.
    m_strand = m_seat.NewStrand();
}

SimulatedConnection::~SimulatedConnection() = default;

void SimulatedConnection::Schedule(uint64_t generation, float delay) {
    // A waiting check must not keep the connection alive, so it holds a weak pointer. This needs
    // the object to be owned by a shared_ptr; without one the pointer is empty and no answer is
    // delivered.
    std::weak_ptr<SimulatedConnection> weak = weak_from_this();
    // The check itself: on the worker, as a probe's answer comes; what it
    // found reaches the game through the poster.
    m_seat.Core().Post(m_strand, "connection check", delay + m_settings.latencySeconds,
                       [weak, generation, online = m_settings.online, post = m_post] {
                           post([weak, generation, online] {
                               if (auto self = weak.lock()) self->Deliver(generation, online);
                           });
                       });
}

void SimulatedConnection::StartConnectionCheck(bool stopOnSuccess, bool interruptActiveChecks) {
    const bool wasRunning = m_running;
    m_running = true;
    m_stopOnSuccess = stopOnSuccess;
    // The check under way goes on, but its answer will follow the stopOnSuccess just stored.
    if (wasRunning && !interruptActiveChecks) return;
    // A new generation: the answer of a check in progress is dropped.
    Schedule(++m_generation, 0);
}

void SimulatedConnection::Stop() {
    m_running = false;
    ++m_generation;
}

void SimulatedConnection::Deliver(uint64_t generation, bool online) {
    if (generation != m_generation || !m_running) return;
    const ConnectivityStatus status =
        online ? ConnectivityStatus::Connected : ConnectivityStatus::NoDnsConnection;
    const bool changed = status != m_status;
    m_status = status;
    m_reachability = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
    // Settled before the handlers run, so that one calling Stop or StartConnectionCheck has the
    // last word: the new generation voids the check scheduled here.
    if (online && m_stopOnSuccess)
        m_running = false;
    else
        Schedule(m_generation, m_settings.intervalSeconds);
    // Handlers may subscribe or leave while they run: call copies.
    if (changed) {
        const auto handlers = m_statusChanged;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(status);
    }
    // Copied only now, so a handler that a status handler has just removed is not called.
    const auto after = m_checkFinished;
    for (const auto& [id, handler] : after)
        if (handler) handler();
}

int SimulatedConnection::AddStatusChanged(StatusChanged handler) {
    const int id = m_nextId++;
    m_statusChanged.emplace_back(id, std::move(handler));
    return id;
}

void SimulatedConnection::RemoveStatusChanged(int id) {
    std::erase_if(m_statusChanged, [id](const auto& h) { return h.first == id; });
}

int SimulatedConnection::AddCheckFinished(CheckFinished handler) {
    const int id = m_nextId++;
    m_checkFinished.emplace_back(id, std::move(handler));
    return id;
}

void SimulatedConnection::RemoveCheckFinished(int id) {
    std::erase_if(m_checkFinished, [id](const auto& h) { return h.first == id; });
}

} // namespace ka
