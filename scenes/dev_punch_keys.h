#pragma once
// A developer control: number keys 0 to 5 choose the punch type of the
// scene's punch controller, for trying each type by hand.

#include "platform/engine.h"
#include "platform/ui_text.h"

#include <string_view>

namespace ka {

class DevPunchKeys final : public Behaviour {
    KA_COMPONENT(DevPunchKeys)
public:
    /// Shows the type in force; may be empty.
    Ref<Text> label;

    void VisitFields(FieldVisitor& v) override { Field(v, "label", label); }
    void Update() override;

    /// A player-facing name for a punch number ("?" outside the six).
    static std::string_view TypeName(int punchNo);

private:
    int m_shown = -1;
};

} // namespace ka
