#pragma once
// Vertex data of the built-in meshes; no GL here.

#include "platform/mesh_renderer.h"

#include <cstdint>
#include <vector>

namespace ka {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

/// Triangles as indices into `vertices`.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

/// The mesh of `kind`, at the sizes documented beside PrimitiveMesh.
MeshData BuildPrimitiveMesh(PrimitiveMesh kind);

} // namespace ka
