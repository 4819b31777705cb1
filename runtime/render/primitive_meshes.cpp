/*
 * Builds the vertices and indices of the built-in shapes on the CPU. Flat shapes are put together
 * from quads, while round ones describe a profile of radius and height that Lathe revolves about
 * Y. BuildPrimitiveMesh picks the builder and returns a fresh MeshData by value, so nothing is
 * cached or shared between calls.
 */
#include "runtime/render/primitive_meshes.h"

#include "platform/math.h"

#include <cmath>

namespace ka {
namespace {

constexpr int kSegments = 32; // around Y
constexpr int kRings = 16;    // pole to pole of a sphere

// Appends four vertices of its own for each quad, so neighbouring faces share none and keep hard
// edges. The normal is taken as given, not worked out from the corners, which must run around the
// outline to match the texture coordinates.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vector3 corners[4] = {a, b, c, d};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back(
            {{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z}, {uvs[i][0], uvs[i][1]}});
    // Splits the quad along the a-c diagonal. The indices are offset by base, so for a second quad
    // they are 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: corners counter-clockwise seen from outside, normal outward.
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A point of a profile revolved about Y: radius, height, and the normal's
// radial and vertical parts.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Needs at least two profile points, since v divides by rows - 1. Each point becomes a ring, and
// each pair of neighbouring rings is joined by a strip of triangles.
MeshData Lathe(const std::vector<ProfilePoint>& profile) {
    MeshData m;
    const auto rows = static_cast<uint32_t>(profile.size());
    for (uint32_t i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[i];
        // v follows the row number, not the height: the cylinder's six rows get 1, 0.8, 0.6, 0.4,
        // 0.2 and 0.
        const float v = 1.0f - static_cast<float>(i) / static_cast<float>(rows - 1);
        // One vertex more than there are segments: the last repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int j = 0; j <= kSegments; ++j) {
            const float u = static_cast<float>(j) / kSegments;
            const float a = u * 2.0f * kPi;
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s}, {u, v}});
        }
    }
    // A ring holds 33 vertices for 32 segments. The sphere's 17 rows thus give 561 vertices and 16
    // * 32 * 6 = 3072 indices.
    const uint32_t stride = kSegments + 1;
    for (uint32_t i = 0; i + 1 < rows; ++i)
        for (uint32_t j = 0; j < kSegments; ++j) {
            const uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d})
                m.indices.push_back(k);
        }
    return m;
}

// Half a circle of `radius` centred at height `cy`, from angle `from` to
// `to` (0 is the top pole, pi the bottom).
void Arc(std::vector<ProfilePoint>& out, float radius, float cy, float from, float to, int steps) {
    // Both ends are included, so an arc adds steps + 1 points.
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float nr = std::sin(t), ny = std::cos(t);
        out.push_back({radius * nr, cy + radius * ny, nr, ny});
    }
}

MeshData Sphere() {
    std::vector<ProfilePoint> p;
    Arc(p, 0.5f, 0, 0, kPi, kRings);
    return Lathe(p);
}

// The arcs end and begin at the equator with horizontal normals, so the strip Lathe puts between
// them, from y = 0.5 down to -0.5, is the straight side. The whole shape reaches from 1 to -1.
MeshData Capsule() {
    std::vector<ProfilePoint> p;
    Arc(p, 0.5f, 0.5f, 0, kPi / 2, kRings / 2);
    Arc(p, 0.5f, -0.5f, kPi / 2, kPi, kRings / 2);
    return Lathe(p);
}

MeshData Cylinder() {
    // Coincident points with different normals keep the caps' edges sharp.
    return Lathe({{0, 1, 0, 1},
                  {0.5f, 1, 0, 1},
                  {0.5f, 1, 1, 0},
                  {0.5f, -1, 1, 0},
                  {0.5f, -1, 0, -1},
                  {0, -1, 0, -1}});
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

} // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh kind) {
    switch (kind) {
    case PrimitiveMesh::Box:
        return Box();
    case PrimitiveMesh::Sphere:
        return Sphere();
    case PrimitiveMesh::Capsule:
        return Capsule();
    case PrimitiveMesh::Cylinder:
        return Cylinder();
    case PrimitiveMesh::Plane:
        return Plane();
    case PrimitiveMesh::Quad:
        return Quad();
    }
    // Reached only by a value outside the listed kinds, which is drawn as a box.
    return Box();
}

} // namespace ka
