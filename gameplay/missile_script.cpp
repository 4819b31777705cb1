#include "gameplay/missile_script.h"

#include "gameplay/punch_manager.h"
#include "gameplay/strike.h"
#include "level/sound_manager.h"
#include "platform/collider.h"
#include "platform/collision.h"

#include <cmath>

namespace ka {
namespace {

/// The shortest rotation that turns `from` onto `to` (both non-zero).
Quaternion FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const float d = Vector3::Dot(from, to);
    if (d > 1 - 1e-6f) return Quaternion::Identity();
    if (d < -1 + 1e-6f) {
        // Opposite: half a turn about any axis square to `from`.
        Vector3 axis = Vector3::Cross(from, Vector3::Right());
        if (axis.Magnitude() < 1e-3f) axis = Vector3::Cross(from, Vector3::Forward());
        return Quaternion::AngleAxis(180, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

/// Which way the hit surface faces at the missile: the contact normal, or
/// failing that the way back from the surface to the missile.
Vector3 AwayFromSurface(const Collision& collision, const Collider& touched,
                        const Vector3& missile) {
    if (collision.ContactCount() > 0) {
        const Vector3 n = collision.GetContact(0).normal;
        if (n.Magnitude() > 1e-4f) return n;
    }
    const Vector3 back = missile - touched.ClosestPoint(missile);
    return back.Magnitude() > 1e-4f ? back : Vector3::Up();
}

} // namespace

void MissileScript::VisitFields(FieldVisitor& v) {
    Field(v, "impactParticle", impactParticle);
    Field(v, "projectileParticle", projectileParticle);
    Field(v, "muzzleParticle", muzzleParticle);
}

void MissileScript::Start() {
    _PunchManager = PunchManager::instance;
    Transform& self = GetTransform();
    if (projectileParticle) {
        GameObject& trail = Instantiate(*projectileParticle, self.Position(), self.Rotation());
        trail.GetTransform().SetParent(&self, true);
        projectileParticle = &trail;
    }
    if (muzzleParticle) {
        GameObject& flash = Instantiate(*muzzleParticle, self.Position(), self.Rotation());
        muzzleParticle = &flash;
        Destroy(flash, 1.5f);
    }
}

void MissileScript::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    Collider& touched = *collision.collider;
    // Where it met the surface: physics may carry it on a little within the
    // step before the contact is reported.
    const Vector3 at =
        collision.ContactCount() > 0 ? collision.GetContact(0).point : GetTransform().Position();
    // Whatever it runs into before it is gone takes the hit: a standing
    // enemy's capsule and its limb are met in the same step.
    ResolveStrike({_PunchManager.Get(), SoundManager::instance.Get(), at, false}, touched);
    if (m_exploded) return;
    m_exploded = true;
    if (impactParticle) {
        // The effect's up faces away from the surface hit, so a burst
        // authored to rise off the floor sprays off a wall the same way.
        Instantiate(*impactParticle, at,
                    FromToRotation(Vector3::Up(), AwayFromSurface(collision, touched, at)));
    }
    Destroy(GetGameObject());
}

KA_REGISTER_COMPONENT(MissileScript)

} // namespace ka
