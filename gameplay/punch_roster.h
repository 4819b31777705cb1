#pragma once
// The six punch types as the scene wires them: each type's flag, its
// character object and its arm or launcher. The punch
// controller (PunchManager) builds on it, so every name reads the same
// through the controller; the cycle asks the table here which arm to move
// or what to launch rather than testing each flag in turn. Main thread
// only.

#include "platform/object.h"
#include "progress/punch_types.h"

#include <array>
#include <cstdint>

namespace ka {

class Animator;
class GameObject;
class TweenAnimation;
class Transform;

class PunchRoster {
public:
    bool isBoxer = false;
    Ref<GameObject> Boxer;
    Ref<Transform> armObject;
    int32_t ScaleMultiplierPercentage = 60;

    bool isGroot = false;
    Ref<GameObject> Groot;
    Ref<Transform> grootArmObject;
    int32_t grootScaleMultiplierPercentage = 24;

    bool isSpiderMan = false;
    Ref<GameObject> SpiderMan;
    Ref<Transform> spidermanArmObject;
    Ref<TweenAnimation> spiderHandAnim;
    Ref<GameObject> webTemplate;
    int32_t spidermanScaleMultiplierPercentage = 20;

    bool isIronMan = false;
    Ref<GameObject> Ironman;
    Ref<Transform> ironmanMissileSpawnPoint;
    Ref<GameObject> ironmanMissileTemplate;
    int32_t ironmanMissileSpeed = 3000;

    bool isArchery = false;
    Ref<GameObject> Archery;
    Ref<Transform> archerySpawnPoint;
    Ref<GameObject> archeryTemplate;
    Ref<TweenAnimation> arrowanim;
    Ref<Animator> ArcheryAnim;
    int32_t archerySpeed = 2000;

    bool isHulk = false;
    Ref<GameObject> Hulk;
    Ref<Transform> hulkArmObject;
    int32_t hulkScaleMultiplierPercentage = 60;

protected:
    /// Puts punch `no` in force: its flag alone set, its character object
    /// alone shown.
    void ShowOnly(int no);

    /// What sets one punch type apart; a row of kTypes, by punch number.
    struct PunchType {
        bool PunchRoster::*flag;
        Ref<GameObject> PunchRoster::*character;
        enum class Shot { None, Missile, Arrow } shot;
        /// The arm a stretching type stretches, and its length as a
        /// percentage of the distance; none for shots.
        Ref<Transform> PunchRoster::*arm;
        int32_t PunchRoster::*percentage;
        /// When the arm is out of sight: always shown, hidden once back at
        /// rest, or hidden as soon as it starts back.
        enum class Hide { Never, OnceBack, AsItReturns } hide;
        bool wobbles; ///< the aim wobbles while the finger is down
        bool web;     ///< the hand tween restarts and a release leaves a web blob
    };
    static const std::array<PunchType, kPunchTypeCount> kTypes;

    /// The punch number in force: the first type whose flag is set, boxer,
    /// groot, web-slinger, missile, arrow, hulk; -1 when none is.
    int CurrentType() const;

    PunchRoster() = default;
    ~PunchRoster() = default;
    PunchRoster(const PunchRoster&) = default;
    PunchRoster& operator=(const PunchRoster&) = default;
};

} // namespace ka
