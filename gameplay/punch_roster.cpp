#include "gameplay/punch_roster.h"

#include "platform/game_object.h"
#include "platform/transform.h"

namespace ka {

// By punch number. Every cycle step (release, stretch, retract, the wobble)
// reads the type in force from here rather than asking each flag in turn.
const std::array<PunchRoster::PunchType, kPunchTypeCount> PunchRoster::kTypes{{
    {&PunchRoster::isBoxer, &PunchRoster::Boxer, PunchType::Shot::None, &PunchRoster::armObject,
     &PunchRoster::ScaleMultiplierPercentage, PunchType::Hide::Never, true, false},
    {&PunchRoster::isSpiderMan, &PunchRoster::SpiderMan, PunchType::Shot::None,
     &PunchRoster::spidermanArmObject, &PunchRoster::spidermanScaleMultiplierPercentage,
     PunchType::Hide::AsItReturns, false, true},
    {&PunchRoster::isIronMan, &PunchRoster::Ironman, PunchType::Shot::Missile, nullptr, nullptr,
     PunchType::Hide::Never, false, false},
    {&PunchRoster::isGroot, &PunchRoster::Groot, PunchType::Shot::None,
     &PunchRoster::grootArmObject, &PunchRoster::grootScaleMultiplierPercentage,
     PunchType::Hide::OnceBack, false, false},
    {&PunchRoster::isHulk, &PunchRoster::Hulk, PunchType::Shot::None, &PunchRoster::hulkArmObject,
     &PunchRoster::hulkScaleMultiplierPercentage, PunchType::Hide::Never, true, false},
    {&PunchRoster::isArchery, &PunchRoster::Archery, PunchType::Shot::Arrow, nullptr, nullptr,
     PunchType::Hide::Never, false, false},
}};

int PunchRoster::CurrentType() const {
    // Only one flag is set once a punch is chosen; content that sets several
    // gets the first of this order, as every step asks in it.
    constexpr int kPrecedence[] = {0, 3, 1, 2, 5, 4};
    for (int i : kPrecedence)
        if (this->*kTypes[static_cast<std::size_t>(i)].flag) return i;
    return -1;
}

void PunchRoster::ShowOnly(int CurrentPunch) {
    for (const PunchType& type : kTypes)
        this->*type.flag = false;
    for (const PunchType& type : kTypes)
        if (const Ref<GameObject>& character = this->*type.character) character->SetActive(false);
    if (CurrentPunch >= 0 && CurrentPunch < static_cast<int>(kTypes.size())) {
        const PunchType& type = kTypes[static_cast<std::size_t>(CurrentPunch)];
        this->*type.flag = true;
        if (const Ref<GameObject>& character = this->*type.character) character->SetActive(true);
        return;
    }
    // Only a damaged store gets here: the boxer's flag and arm, but not the
    // boxer's character object.
    isBoxer = true;
    if (armObject) armObject->GetGameObject().SetActive(true);
}

} // namespace ka
