#pragma once
// A developer control: number keys 0 to 5 choose the punch type of the
// scene's punch controller, for trying each type by hand. Only runs started
// with `--dev` carry it; a player never sees its label.

#include "platform/engine.h"
#include "platform/ui_text.h"

#include <string_view>

namespace ka {

class DevPunchKeys final : public Behaviour {
    KA_COMPONENT(DevPunchKeys)
public:
    /// Shows the type in force while a level is played; may be empty.
    Ref<Text> label;

    void VisitFields(FieldVisitor& v) override { Field(v, "label", label); }
    void Update() override;

    /// A player-facing name for a punch number ("?" outside the six).
    static std::string_view TypeName(int punchNo);
    /// Puts the keys and their label on a canvas of their own that survives
    /// scene loads, drawn under the game's own screens and panels.
    static DevPunchKeys& Build();

private:
    int m_shown = -1;
};

} // namespace ka
