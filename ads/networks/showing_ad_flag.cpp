/*
 * Runs the flag's delayed clear as a named Invoke on the component that asked last, remembered in
 * s_pendingOwner so that a raise or a newer request from another component can still cancel it.
 */
#include "ads/networks/showing_ad_flag.h"

namespace ka {
namespace {

constexpr const char* kClearName = "OffAdNow";

} // namespace

void ShowingAdFlag::Raise() {
    Value = true;
    CancelPending();
}

void ShowingAdFlag::ClearSoon(Component& owner, float seconds) {
    CancelPending();
    s_pendingOwner = &owner;
    owner.Invoke(kClearName, seconds, [] {
        s_pendingOwner = nullptr;
        Value = false;
    });
}

void ShowingAdFlag::ClearNow() {
    CancelPending();
    Value = false;
}

bool ShowingAdFlag::ClearPending() {
    Component* owner = s_pendingOwner.Get();
    return owner && owner->IsInvoking(kClearName);
}

void ShowingAdFlag::Starting(Component& owner) {
    s_startingOwner = &owner;
    s_startingFrame = Time::FrameCount();
}

bool ShowingAdFlag::StartingThisFrame() {
    // The frame number expires the mark by itself: set in frame 100, it no longer matches in frame
    // 101.
    return s_startingOwner && s_startingFrame == Time::FrameCount();
}

void ShowingAdFlag::CancelPending() {
    if (Component* owner = s_pendingOwner.Get()) owner->CancelInvoke(kClearName);
    s_pendingOwner = nullptr;
}

} // namespace ka
