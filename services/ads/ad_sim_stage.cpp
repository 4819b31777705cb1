/*
 * Holds the banners and the single full-screen slot of the simulated screen, and turns taps and
 * passing time into calls of the handlers stored with each advert. Adverts enter through
 * ShowBanner and Present; the click methods, Close and Update then call back. Present, Close and
 * Update must be given the same clock, since countdowns are measured from shownAt. Banners and
 * full-screen adverts draw their serials from one counter.
 */
#include "services/ads/ad_sim_stage.h"

#include "services/ads/ad_invariants.h"

#include <algorithm>
#include <cmath>

namespace ka {

void AdSimStage::ShowBanner(Banner banner) {
    if (AdInvariants* checker = AdInvariants::Current())
        checker->BannerShown(banner.network, banner.format);
    for (Banner& b : m_banners)
        if (b.id == banner.id) {
            banner.serial = b.serial;
            b = std::move(banner);
            return;
        }
    banner.serial = ++m_serial;
    m_banners.push_back(std::move(banner));
}

void AdSimStage::RemoveBanner(uint64_t id) {
    std::erase_if(m_banners, [id](const Banner& b) { return b.id == id; });
}

void AdSimStage::Collapse(uint64_t id) {
    for (Banner& b : m_banners)
        if (b.id == id) b.expanded = false;
}

void AdSimStage::ClickBanner(uint64_t id) {
    for (const Banner& b : m_banners)
        if (b.id == id && b.onClick) {
            // Copied: the handler may replace the banner.
            auto click = b.onClick;
            click();
            return;
        }
}

const AdSimStage::Banner* AdSimStage::FindBanner(uint64_t id) const {
    for (const Banner& b : m_banners)
        if (b.id == id) return &b;
    return nullptr;
}

bool AdSimStage::Present(FullScreen advert, double now) {
    // Told before the refusal below, so the checker also hears of attempts made while another
    // advert is up.
    if (AdInvariants* checker = AdInvariants::Current())
        checker->FullScreenPresented(advert.Label(), advert.format, m_current.has_value());
    if (m_current) return false;
    advert.shownAt = now;
    advert.serial = ++m_serial;
    m_current = std::move(advert);
    return true;
}

void AdSimStage::Dismiss() {
    m_current.reset();
}

bool AdSimStage::CanClose(double now) const {
    return m_current && now - m_current->shownAt >= static_cast<double>(m_current->closeDelay);
}

bool AdSimStage::Close(double now) {
    if (!CanClose(now)) return false;
    // The handler is moved out and the slot emptied first, so onClose finds the stage free and can
    // present the next advert.
    std::function<void()> onClose = std::move(m_current->onClose);
    m_current.reset();
    if (onClose) onClose();
    return true;
}

void AdSimStage::ClickFullScreen() {
    if (!m_current || !m_current->onClick) return;
    auto click = m_current->onClick;
    click();
}

int AdSimStage::RewardSecondsLeft(double now) const {
    if (!m_current || !m_current->rewarded || m_current->rewardEarned) return 0;
    const double left = m_current->shownAt + static_cast<double>(m_current->rewardCountdown) - now;
    // Rounded up: shown at 10 with a countdown of 5, at 10.8 there are 4.2 seconds left, which
    // reads as 5.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void AdSimStage::Update(double now) {
    for (Banner& b : m_banners)
        if (b.expanded && now >= b.expandedUntil) b.expanded = false;
    if (m_current && m_current->rewarded && !m_current->rewardEarned &&
        now - m_current->shownAt >= static_cast<double>(m_current->rewardCountdown)) {
        // Set before the handler runs, so one advert earns its reward once however often Update is
        // called.
        m_current->rewardEarned = true;
        if (AdInvariants* checker = AdInvariants::Current())
            checker->RewardEarned(m_current->network, m_current->placement, m_current->serial, now);
        if (m_current->onRewardEarned) m_current->onRewardEarned();
    }
}

} // namespace ka
