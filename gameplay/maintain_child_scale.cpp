/*
 * Scales the object each LateUpdate by the inverse of its parent's change since Start, then, if a
 * collider is set, pins it to that collider's bounds.
 */
#include "gameplay/maintain_child_scale.h"

#include "platform/collider.h"

namespace ka {

void MaintainChildScale::VisitFields(FieldVisitor& v) {
    Field(v, "parentcollider", parentcollider);
}

void MaintainChildScale::Start() {
    if (Transform* parent = GetTransform().Parent()) initialParentScale = parent->LocalScale();
    initialLocalScale = GetTransform().LocalScale();
}

// Runs late so that scaling done to the parent in this frame's Update is already in.
void MaintainChildScale::LateUpdate() {
    Transform* parent = GetTransform().Parent();
    if (!parent) return;
    const Vector3 now = parent->LocalScale();
    // A parent squashed to zero on an axis has no size to keep against.
    auto keep = [](float initialParent, float current, float initialLocal) {
        // Parent stretched from 1 to 4, local scale 2: 1 / 4 * 2 = 0.5, and 4 * 0.5 is 2 again.
        return current == 0 ? initialLocal : initialParent / current * initialLocal;
    };
    GetTransform().SetLocalScale({keep(initialParentScale.x, now.x, initialLocalScale.x),
                                  keep(initialParentScale.y, now.y, initialLocalScale.y),
                                  keep(initialParentScale.z, now.z, initialLocalScale.z)});
    if (!parentcollider) return;
    const Bounds b = parentcollider->GetBounds();
    GetTransform().SetPosition({b.center.x, b.center.y, b.center.z - b.extents.z - 0.23f});
}

KA_REGISTER_COMPONENT(MaintainChildScale)

} // namespace ka
