#pragma once
// Draws one primitive mesh at its object's transform.

#include "platform/component.h"
#include "platform/material.h"

#include <string_view>

namespace ka {

/// The built-in meshes, at the sizes content is authored for: box 1 unit on
/// each side; sphere 1 across; capsule and cylinder 1 across and 2 tall
/// along Y; plane 10 x 10 in XZ facing up; quad 1 x 1 in XY facing -Z (the
/// camera's side when the camera looks along +Z).
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

template <> struct EnumNames<PrimitiveMesh> {
    static constexpr std::string_view kNames[] = {"Box",      "Sphere", "Capsule",
                                                  "Cylinder", "Plane",  "Quad"};
};

/// Shows `mesh` with `material` while the component is enabled and its
/// object active.
class MeshRenderer final : public Behaviour {
    KA_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Material material;

    /// This renderer's own material; changes show from the next frame drawn.
    Material& GetMaterial() { return material; }
    void SetMaterial(const Material& m) { material = m; }

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ka
