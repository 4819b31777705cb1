#pragma once
// The arrow the bow shoots: strikes whatever it first runs into and is gone;
// in shelves and crates ("Things") it leaves its shaft stuck where it hit.

#include "platform/engine.h"

namespace ka {

class PunchManager;

class ArcheryScript final : public Component {
    KA_COMPONENT(ArcheryScript)
public:
    /// The visible arrow, a child of the projectile.
    Ref<Transform> Arrow;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<PunchManager> _PunchManager;
    // The world may report several contacts before the deferred destroy
    // takes the arrow out; each is struck, only the first lands it.
    bool m_landed = false;
};

} // namespace ka
