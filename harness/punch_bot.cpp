#include "harness/punch_bot.h"

#include "gameplay/enemy.h"
#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/punch_selection.h"
#include "player/punch_selection_new.h"
#include "player/rate_us_controller.h"
#include "player/splash.h"
#include "progress/data_manager.h"
#include "services/ads/ad_sim_overlay.h"
#include "services/consent/consent_dialog.h"

#include <algorithm>
#include <vector>

namespace ka {
namespace {

// Enough for an arm to reach any level and a tough enemy to take its hits;
// past it the bot looks for another target.
constexpr int32_t kTriesPerTarget = 6;

template <class T> T* OpenScreen() {
    T* open = nullptr;
    ForEachObjectOfType<T>([&](T& screen) {
        if (!open && screen.IsActiveAndEnabled()) open = &screen;
    });
    return open;
}

bool OnScreen(const Vector3& p) {
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::Width()) &&
           p.y < static_cast<float>(Screen::Height());
}

/// Whether punch `i` is reached by the level and still locked, by a
/// screen's own list of required levels.
bool InReach(const DataManager& data, const std::vector<int32_t>& requiredLevNo, std::size_t i) {
    return !data.GetPunchUnlocked(static_cast<int>(i)) && data.currentLevelNo >= requiredLevNo[i];
}

bool SomePunchInReach(const UIManager& ui) {
    const DataManager* data = DataManager::Instance.Get();
    if (!data) return false;
    for (std::size_t i = 0; i < ui.RequiredLevNo.size(); ++i)
        if (InReach(*data, ui.RequiredLevNo, i)) return true;
    return false;
}

} // namespace

void PunchBot::VisitFields(FieldVisitor& v) {
    Field(v, "seed", seed);
    Field(v, "ageGroup", ageGroup);
    Field(v, "lookTime", lookTime);
    Field(v, "pause", pause);
    Field(v, "betweenPunches", betweenPunches);
    Field(v, "punch", punch);
    Field(v, "watchVideos", watchVideos);
}

void PunchBot::Start() {
    m_rng.seed(static_cast<uint64_t>(seed));
}

void PunchBot::Tap(Vector2 at) {
    if (tapper)
        tapper(at);
    else
        ScriptedTouches::Tap(at, 0, 0.05f);
    ++m_taps;
}

bool PunchBot::TapWidget(GameObject* widget) {
    const RectTransform* rect = widget ? widget->GetComponent<RectTransform>() : nullptr;
    if (!rect || !widget->ActiveInHierarchy()) return false;
    Tap(rect->ScreenRect().Center());
    return true;
}

void PunchBot::AnswerAgePanel(Splash& splash) {
    // A finger first slides to its age group: a touch on the track there.
    if (Slider* slider = splash.AgeSlider.Get();
        slider && static_cast<int32_t>(slider->Value()) != ageGroup) {
        const RectTransform* track = slider->GetGameObject().GetComponent<RectTransform>();
        if (track && slider->maxValue > slider->minValue) {
            const Rect r = track->ScreenRect();
            const float t = (static_cast<float>(ageGroup) - slider->minValue) /
                            (slider->maxValue - slider->minValue);
            // Just inside the track's ends: a real finger's rounding must not
            // land beside a track whose end is the group's place.
            Tap({r.x + r.width * std::clamp(t, 0.02f, 0.98f), r.y + r.height * 0.5f});
            return;
        }
    }
    if (splash.tickImage && splash.tickImage->ActiveSelf()) {
        if (splash.ContiBtn) TapWidget(&splash.ContiBtn->GetGameObject());
        return;
    }
    // The check box is whichever button of the panel calls TickBtn.
    for (Button* button : splash.AgePanel->GetComponentsInChildren<Button>())
        for (const UiCall& call : button->onClick)
            if (call.method == "TickBtn" && TapWidget(&button->GetGameObject())) return;
}

void PunchBot::AnswerConsent(ConsentDialog& dialog) {
    const Ref<Button>& button = declineConsent ? dialog.DeclineButton : dialog.AcceptButton;
    if (button) TapWidget(&button->GetGameObject());
}

void PunchBot::AnswerRating(RateUsController& rate) {
    // A player who likes the game: the star at the threshold for the store.
    for (Button* button : rate.GetGameObject().GetComponentsInChildren<Button>())
        for (const UiCall& call : button->onClick)
            if (call.method == "RateUsStarNumberWise" && call.intArgument == rate.MinStarForStore &&
                TapWidget(&button->GetGameObject()))
                return;
}

void PunchBot::CloseAdvert(AdSimOverlay& overlay) {
    if (overlay.FullScreenCard()) {
        const bool watching =
            overlay.Stage() && overlay.Stage()->RewardSecondsLeft(Time::UnscaledTime()) > 0;
        if (Button* close = overlay.CloseButton(); close && !watching)
            TapWidget(&close->GetGameObject());
        return;
    }
    if (Button* collapse = overlay.CollapseButton()) TapWidget(&collapse->GetGameObject());
}

void PunchBot::ChooseOnShowcase(PunchSelectionNew& showcase) {
    DataManager* data = DataManager::Instance.Get();
    if (!data) return;
    std::vector<int> unlocked;
    for (int i = 0; i < static_cast<int>(showcase.PunchBtn.size()); ++i)
        if (data->GetPunchUnlocked(i)) unlocked.push_back(i);
    if (unlocked.empty()) return;
    // Opened by the game at the start of a run: any punch will do. Opened by
    // the bot for a new punch: that one, the highest unlocked.
    const UIManager* ui = UIManager::Instance.Get();
    const bool forced = ui && ui->PunchScreenBackBtn && !ui->PunchScreenBackBtn->ActiveSelf();
    const int choice =
        forced ? unlocked[std::uniform_int_distribution<std::size_t>(0, unlocked.size() - 1)(m_rng)]
               : unlocked.back();
    const Ref<Button>& button = showcase.PunchBtn[static_cast<std::size_t>(choice)];
    if (button) TapWidget(&button->GetGameObject());
}

void PunchBot::ChooseOnList(PunchSelection& list) {
    DataManager* data = DataManager::Instance.Get();
    if (!data) return;
    bool reachable = false;
    for (std::size_t i = 0; i < list.RequiredLevNo.size(); ++i) {
        if (!InReach(*data, list.RequiredLevNo, i)) continue;
        reachable = true;
        // Drawn once per punch, and only when asked, so that a bot that
        // watches no videos makes the same choices as before.
        const uint32_t bit = 1u << i;
        if (watchVideos <= 0 || (m_videosAsked & bit) || i >= list.PunchBtn.size()) continue;
        m_videosAsked |= bit;
        if (std::uniform_real_distribution<float>(0, 1)(m_rng) < watchVideos && list.PunchBtn[i] &&
            TapWidget(&list.PunchBtn[i]->GetGameObject()))
            return;
    }
    // The showcase unlocks a reached punch for free and comes back here.
    Transform* next = list.GetTransform().Find(reachable ? "Frame/Showcase" : "Frame/Back");
    if (next) TapWidget(&next->GetGameObject());
}

std::optional<Vector2> PunchBot::AimAt(Enemy& enemy) {
    Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    std::vector<Vector3> limbs;
    for (Collider* limb : enemy.GetGameObject().GetComponentsInChildren<Collider>())
        if (limb->GetGameObject().CompareTag("Enemy") && limb->Enabled())
            limbs.push_back(limb->GetBounds().center);
    if (limbs.empty()) limbs.push_back(enemy.GetTransform().Position() + Vector3{0, 1, 0});
    // Highest first: a head shows over a low wall.
    std::stable_sort(limbs.begin(), limbs.end(),
                     [](const Vector3& a, const Vector3& b) { return a.y > b.y; });
    // A person taps a part they can see: one behind a wall or a crate would
    // send a shot into the wall. Hidden parts only when nothing shows.
    std::optional<Vector2> hidden;
    for (std::size_t k = 0; k < limbs.size(); ++k) {
        const Vector3& limb = limbs[(static_cast<std::size_t>(m_aims) + k) % limbs.size()];
        const Vector3 p = camera->WorldToScreenPoint(limb);
        if (!OnScreen(p)) continue;
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(p), hit) && hit.collider &&
            hit.collider->GetGameObject().GetComponentInParent<Enemy>() == &enemy)
            return Vector2{p.x, p.y};
        if (!hidden) hidden = Vector2{p.x, p.y};
    }
    return hidden;
}

void PunchBot::Punch() {
    PunchManager* punches = PunchManager::instance.Get();
    if (!punches || !punches->CanPunch || punches->IsPunching() || punches->IsPunchingReverse())
        return;
    std::vector<Enemy*>& standing = m_standing;
    standing.clear();
    ForEachObjectOfType<Enemy>([&](Enemy& enemy) {
        if (!enemy.Dead && !enemy.isEnemyForSelection) standing.push_back(&enemy);
    });
    if (standing.empty()) return;
    const bool keep = m_target && !m_target->Dead && m_tries < kTriesPerTarget &&
                      std::find(standing.begin(), standing.end(), m_target.Get()) != standing.end();
    if (!keep) {
        m_target =
            standing[std::uniform_int_distribution<std::size_t>(0, standing.size() - 1)(m_rng)];
        m_tries = 0;
    }
    if (const std::optional<Vector2> at = AimAt(*m_target)) {
        Tap(*at);
        ++m_tries;
        ++m_aims;
        // A shot is gone at once; the next waits as a person would.
        m_nextAt = Time::UnscaledTime() + betweenPunches;
    } else {
        m_target = nullptr; // out of sight: another one next time
    }
}

void PunchBot::Update() {
    const float now = Time::UnscaledTime();
    PunchManager* punches = PunchManager::instance.Get();
    if (punch >= 0 && punches && punches->CurrentPunchNo != punch)
        punches->SetCurrentPunch(punch); // for the session; the stored one stays
    // Watched every frame, so that a screen that closes and opens again
    // between two taps is looked at afresh.
    Component* screen = nullptr;
    // The consent form stands over everything else, adverts included.
    ForEachObjectOfType<ConsentDialog>([&](ConsentDialog& dialog) { screen = &dialog; });
    // An advert over the game comes next: a player closes it before
    // anything else, once it can be closed and a reward has been earned.
    AdSimOverlay* ads = nullptr;
    ForEachObjectOfType<AdSimOverlay>([&](AdSimOverlay& overlay) {
        if (overlay.FullScreenCard() || overlay.CollapseButton()) ads = &overlay;
    });
    if (!screen && ads) screen = ads;
    if (!screen)
        ForEachObjectOfType<Splash>([&](Splash& splash) {
            if (splash.AgePanel && splash.AgePanel->ActiveInHierarchy()) screen = &splash;
        });
    if (RateUsController* rate = RateUsController::Instance.Get();
        !screen && rate && rate->GetTransform().ChildCount() > 0 &&
        rate->GetTransform().GetChild(0)->GetGameObject().ActiveInHierarchy())
        screen = rate;
    if (!screen) screen = OpenScreen<PunchSelectionNew>();
    if (!screen) screen = OpenScreen<PunchSelection>();
    if (screen != m_screen.Get()) {
        m_screen = screen;
        m_screenSince = now;
    }
    if (now < m_nextAt || ScriptedTouches::Pending()) return;
    m_nextAt = now + pause;

    if (screen) {
        if (now - m_screenSince < lookTime) return;
        if (auto* dialog = ComponentAs<ConsentDialog>(screen))
            AnswerConsent(*dialog);
        else if (auto* overlay = ComponentAs<AdSimOverlay>(screen))
            CloseAdvert(*overlay);
        else if (auto* splash = ComponentAs<Splash>(screen))
            AnswerAgePanel(*splash);
        else if (auto* rate = ComponentAs<RateUsController>(screen))
            AnswerRating(*rate);
        else if (auto* showcase = ComponentAs<PunchSelectionNew>(screen))
            ChooseOnShowcase(*showcase);
        else
            ChooseOnList(*static_cast<PunchSelection*>(screen));
        m_nextAt = now + lookTime;
        return;
    }
    // A new punch type has come in reach: fetch it before punching on. The
    // badge stays up after a video unlocked it until the next level, and
    // a player sees that there is nothing left to fetch.
    const UIManager* ui = UIManager::Instance.Get();
    if (punch < 0 && ui && ui->NewPunchUnlockIndicator &&
        ui->NewPunchUnlockIndicator->ActiveInHierarchy() && ui->PunchSelectionBtn &&
        ui->PunchSelectionBtn->IsInteractable() && SomePunchInReach(*ui)) {
        TapWidget(&ui->PunchSelectionBtn->GetGameObject());
        return;
    }
    Punch();
}

KA_REGISTER_COMPONENT(PunchBot)

} // namespace ka
