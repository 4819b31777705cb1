/*
 * Registers the mesh renderer component and exposes its mesh and material.
 */
#include "platform/mesh_renderer.h"

namespace ka {

KA_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Field(v, "mesh", mesh);
    Field(v, "material", material);
}

} // namespace ka
