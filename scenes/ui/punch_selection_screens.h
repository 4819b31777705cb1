#pragma once
// The two punch selection screens of the gameplay scene as scene content:
// the list screen inside the gameplay canvas, and the showcase screen on its
// own canvas with its camera and a stage where a show enemy takes the
// selected punch.

#include "platform/engine.h"
#include "platform/ui_image.h"

#include <array>
#include <string_view>
#include <vector>

namespace ka {

class PunchManager;
class UIManager;

/// The level number from which each punch type arrives: one every two
/// levels, so that all six have come by the twelfth level. The same on both
/// screens and on the new-punch badge.
inline const std::vector<int32_t> kRequiredLevNo = {0, 2, 4, 6, 8, 10};

/// A punch type as the screens show it.
struct PunchLook {
    std::string_view name;
    uint32_t colour;
    SpriteShape icon;
};
inline constexpr std::array<PunchLook, 6> kPunchLooks{
    {{"拳击手", 0xe63946, SpriteShape::Glove},
     {"蛛丝侠", 0x3a86ff, SpriteShape::Web},
     {"导弹", 0xf4a261, SpriteShape::Rocket},
     {"木臂", 0x8d5b3a, SpriteShape::Log},
     {"巨拳", 0x52b788, SpriteShape::BigFist},
     {"弓箭手", 0x2a9d8f, SpriteShape::BowArrow}}};

/// Builds the list screen (inactive) under `canvas` and sets it on `ui`.
void BuildListScreen(Transform& canvas, UIManager& ui, PunchManager& punches);

/// Builds the showcase screen's canvas, camera and stage (all inactive but
/// the stage) and sets them on `ui`; the punch controller's scripted punch
/// is aimed at the stage.
void BuildShowcaseScreen(UIManager& ui, PunchManager& punches);

} // namespace ka
