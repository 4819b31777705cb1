#pragma once
// One full-screen format of one network, as both networks keep it: which ad
// object holds it now, whether that one is on the screen, the orchestrator's
// request the show answers, the ad-in-progress flag the format raises and
// lets go, and for a rewarded format the reward, granted once.
//
// How each network maps onto it. AdMob hands out one ad object per load:
// the slot holds the current one's id, so that the late events of an older
// object (replaced by a newer request, or destroyed) are stale, and an event
// is live only for the held object once it has loaded. MAX keeps no ad
// objects (it shows by unit id and raises its events per format), so its
// slots hold none and every event of the format is its slot's. AdMob's
// reward event says which show earned it; MAX's does not, so MAX grants the
// reward it holds, whichever show raises the event.
//
// Main thread only, but for EarnedFromSdk: the reward event comes here from
// the SDK's thread and goes on to the main thread from here, the same way on
// both networks.

#include "ads/orchestration/ad_decision.h"
#include "platform/engine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ka {

class FullScreenSlot {
public:
    /// How the shared flag goes when this format's advert ends: a second
    /// later (interstitial, rewarded), or at once (app-open).
    enum class FlagRelease { AfterASecond, AtOnce };
    /// Which show a reward event grants for: the one it names (AdMob), or
    /// whichever is up, with the reward held now (MAX).
    enum class RewardRule { EarningShow, HeldReward };

    explicit FullScreenSlot(FlagRelease release, RewardRule rule = RewardRule::EarningShow)
        : m_release(release), m_rule(rule) {}

    // The ad object (AdMob).

    /// `object` takes the slot, not loaded yet; the request the old one
    /// answered is cancelled, and its events are stale from now on.
    void Hold(uint64_t object);
    /// No object holds the slot.
    void Drop() { Hold(0); }
    /// Whether `object` is the one held: an older object's load is stale.
    bool Holds(uint64_t object) const { return object != 0 && object == m_object; }
    /// The held object has loaded.
    void Loaded() { m_loaded = true; }
    /// Whether an event of `object` is live: it is held and has loaded.
    bool Live(uint64_t object) const { return Holds(object) && m_loaded; }

    // The show.

    /// The advert is asked onto the screen for `decision`.
    void Showing(AdDecisions::Ticket decision) {
        m_onScreen = true;
        m_decision = decision;
    }
    bool OnScreen() const { return m_onScreen; }
    /// The advert has gone (closed, or failed to display).
    void OffScreen() { m_onScreen = false; }
    /// The network says the advert is up: its request is answered.
    void Opened();
    /// The show ended without the advert: its request is refused for `gate`.
    void Refused(AdGate gate);
    /// Raises the shared ad-in-progress flag and cancels a pending clear,
    /// so that an earlier advert's clear cannot end this one.
    static void RaiseFlag();
    /// Lets the shared flag go as this format does; a clear a second later
    /// runs on `owner`.
    void ReleaseFlag(Component& owner) const;

    // The reward (rewarded formats).

    /// The reward of the latest request; both networks keep only that one.
    std::function<void()> RewardedCallBack;
    /// A show that can earn the reward starts; its reward event names the
    /// id returned (EarningShow).
    uint64_t RewardShowStarts();
    /// Nothing was watched (the show failed): nothing is to be earned.
    void NothingWatched();
    /// The reward of the show is still to come: closed now, it is lost.
    bool RewardStillToCome() const;
    /// The reward event of `show` (any show under HeldReward): the reward
    /// is handed to the game, once, and `network` told to the run's watch.
    void RewardEarned(uint64_t show, std::string_view network);
    /// The same from an SDK thread: on the main thread, while `owner`
    /// (which holds `slot`) lives, `line` goes to the debug log when there is
    /// one, then RewardEarned. `network` is a literal. Any thread.
    static void EarnedFromSdk(Ref<Component> owner, FullScreenSlot* slot, uint64_t show,
                              std::string_view network, std::string line = {});
    /// The SDK's reward-event handler for `show`, whatever the event carries:
    /// on the SDK's thread `heard` (when given) sees the event, then
    /// EarnedFromSdk takes it on. Main thread; `owner` holds this slot.
    template <class... Event>
    std::function<void(const Event&...)>
    RewardHandler(Ref<Component> owner, uint64_t show, std::string_view network,
                  std::string line = {},
                  std::function<void(const std::type_identity_t<Event>&...)> heard = {}) {
        return [owner = std::move(owner), slot = this, show, network, line = std::move(line),
                heard = std::move(heard)](const Event&... event) {
            if (heard) heard(event...);
            EarnedFromSdk(owner, slot, show, network, line);
        };
    }

private:
    const FlagRelease m_release;
    const RewardRule m_rule;
    uint64_t m_object = 0;
    bool m_loaded = false;
    bool m_onScreen = false;
    AdDecisions::Ticket m_decision = 0;
    /// The show whose reward is still to be granted (0 none), EarningShow.
    uint64_t m_rewardShow = 0;
    uint64_t m_nextShow = 1;
};

} // namespace ka
