#pragma once
// The missile the launcher fires: flies with its trail, strikes whatever it
// first runs into (the ground too), leaves an impact effect and is gone.

#include "platform/engine.h"

namespace ka {

class PunchManager;

class MissileScript final : public Component {
    KA_COMPONENT(MissileScript)
public:
    /// Copied where the missile hits.
    Ref<GameObject> impactParticle;
    /// A template until the missile starts; then its own trail, riding along.
    Ref<GameObject> projectileParticle;
    /// Optional; a template until the missile starts, then the launch flash.
    Ref<GameObject> muzzleParticle;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<PunchManager> _PunchManager;
    // The world may report several contacts before the deferred destroy
    // takes the missile out; each is struck, only the first explodes.
    bool m_exploded = false;
};

} // namespace ka
