#include "gameplay/offset_change.h"

#include "platform/mesh_renderer.h"

namespace ka {

void OffsetChange::VisitFields(FieldVisitor& v) {
    Field(v, "_Material", _Material);
    Field(v, "scrollSpeed", scrollSpeed);
}

void OffsetChange::Update() {
    // From the time since start, not accumulated: a change of speed makes
    // the texture jump, which the pace toggle accepts.
    if (_Material)
        _Material->GetMaterial().SetTextureOffset("_MainTex",
                                                  {0, Time::TimeSinceStart() * scrollSpeed});
}

KA_REGISTER_COMPONENT(OffsetChange)

} // namespace ka
