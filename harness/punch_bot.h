#pragma once
// Plays the game with scripted touches through the same input path as a
// finger: closes adverts as a player would, answers the consent form as
// told (accepting unless told to decline) and the first run's age panel,
// picks a punch on the showcase screen, fetches each new punch type as its
// badge comes up (now and then, when told to, by watching the rewarded
// video that unlocks it), and punches the standing enemies of the level one
// after another. It lives across scene loads, for a whole run.

#include "platform/engine.h"

#include <functional>
#include <optional>
#include <random>

namespace ka {

class AdSimOverlay;
class ConsentDialog;
class Enemy;
class PunchSelection;
class PunchSelectionNew;
class RateUsController;
class Splash;
class UIManager;

class PunchBot final : public Behaviour {
    KA_COMPONENT(PunchBot)
public:
    /// Seeds the bot's own choices (which punch, which enemy, where on it).
    int64_t seed = 1;
    /// Unscaled seconds a person would look at a screen before tapping.
    float lookTime = 0.6f;
    /// Unscaled seconds between the arm coming back and the next punch.
    float pause = 0.15f;
    /// Unscaled seconds at least from one punch to the next.
    float betweenPunches = 0.7f;
    /// A punch number (0 to 5) the bot plays every level with, whatever
    /// the screens chose, and then fetches no new types; -1 plays as
    /// chosen. For measuring one type on every level.
    int32_t punch = -1;
    /// Declines the consent form instead of accepting it.
    bool declineConsent = false;
    /// The age group the bot gives on the first run's age panel, as the
    /// panel's slider counts them: 0 "<13", 1 "13-16", 2 "16-18", 3 ">18".
    /// An adult by default, the consent path most players take.
    int32_t ageGroup = 3;
    /// The chance (0 to 1) that the bot unlocks a punch type it has
    /// reached by watching the rewarded video on the list screen rather
    /// than taking it from the showcase; with no advert to watch it takes
    /// the showcase after all.
    float watchVideos = 0;
    /// Where the taps go instead of the scripted touch source, when set: the
    /// bot then only shows where a person would tap, and they tap there
    /// themselves (a browser test's real touches).
    std::function<void(Vector2 at)> tapper;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    int32_t Taps() const { return m_taps; }

private:
    /// Ticks the privacy-policy box, then continues.
    void AnswerAgePanel(Splash& splash);
    void AnswerConsent(ConsentDialog& dialog);
    void AnswerRating(RateUsController& rate);
    /// Closes a full-screen advert (a rewarded one after its countdown) or
    /// collapses an expanded banner.
    void CloseAdvert(AdSimOverlay& overlay);
    void ChooseOnShowcase(PunchSelectionNew& showcase);
    void ChooseOnList(PunchSelection& list);
    void Punch();
    /// Where on the screen to tap to hit `enemy`; the limbs take turns, so
    /// that a punch blocked at one of them tries another.
    std::optional<Vector2> AimAt(Enemy& enemy);
    void Tap(Vector2 at);
    /// Taps the centre of a widget; false when it is not on screen.
    bool TapWidget(GameObject* widget);

    std::mt19937_64 m_rng;
    std::vector<Enemy*> m_standing; // kept between frames
    float m_nextAt = 0;             // unscaled seconds
    int32_t m_taps = 0;
    Ref<Enemy> m_target;
    int32_t m_tries = 0;        // taps at the current target
    uint32_t m_aims = 0;        // taps at any target: which limb is next
    uint32_t m_videosAsked = 0; // bit n: a video was asked for punch n
    /// The screen that was open at the last look, and since when.
    Ref<Component> m_screen;
    float m_screenSince = 0;
};

} // namespace ka
