/*
 * Builds the vertices and indices of four primitive shapes in plain memory, without GL calls.
 * MakeMesh picks the builder: the box and plane are put together from Quad, while the cylinder and
 * sphere step round a circle. Vertices are doubled where two faces need different normals, which
 * keeps box edges and cylinder rims sharp under lighting.
 */
#include "Meshes.h"

#include <cmath>

namespace fw::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a unit square centred half a unit along n and spanned by u and v. The corners run (-,-),
// (+,-), (+,+), (-,+), so 0,1,2 and 0,2,3 split it along a diagonal.
void Quad(MeshData &m, const float (&n)[3], const float (&u)[3], const float (&v)[3]) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        const float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
        const float sv = (i >= 2) ? 0.5f : -0.5f;
        Vertex vx{};
        for (int k = 0; k < 3; ++k) {
            vx.position[k] = n[k] * 0.5f + u[k] * su + v[k] * sv;
            vx.normal[k] = n[k];
        }
        m.vertices.push_back(vx);
    }
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

MeshData Box() {
    MeshData m;
    Quad(m, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    Quad(m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Quad(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    Quad(m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    Quad(m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    Quad(m, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
    return m;
}

MeshData Plane() {
    MeshData m;
    // A zero n keeps the square at the origin instead of half a unit above it, but it also leaves
    // zero normals, which the loop then points to +Y.
    Quad(m, {0, 0, 0}, {1, 0, 0}, {0, 0, -1});
    for (auto &v : m.vertices)
        v.normal[1] = 1.0f;
    return m;
}

MeshData Cylinder(int sides = 16) {
    MeshData m;
    // Running to i == sides gives the seam its own column: 16 sides make 17 pairs, so the last
    // quad needs no wrap back to index 0.
    for (int i = 0; i <= sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({{0.5f * c, -0.5f, 0.5f * s}, {c, 0, s}});
        m.vertices.push_back({{0.5f * c, 0.5f, 0.5f * s}, {c, 0, s}});
    }
    for (int i = 0; i < sides; ++i) {
        const auto b = static_cast<unsigned>(2 * i);
        for (unsigned k : {0u, 2u, 1u, 1u, 2u, 3u})
            m.indices.push_back(b + k);
    }
    for (float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, {0, y * 2.0f, 0}});
        for (int i = 0; i <= sides; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, y * 2.0f, 0}});
        }
        for (int i = 0; i < sides; ++i) {
            const unsigned a = centre + 1 + static_cast<unsigned>(i), b = a + 1;
            if (y > 0)
                m.indices.insert(m.indices.end(), {centre, b, a});
            else
                m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
    return m;
}

MeshData Sphere(int rings = 10, int sectors = 16) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= sectors; ++s) {
            const float th = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
            const float x = std::sin(phi) * std::cos(th), y = std::cos(phi),
                        z = std::sin(phi) * std::sin(th);
            m.vertices.push_back({{0.5f * x, 0.5f * y, 0.5f * z}, {x, y, z}});
        }
    }
    const auto row = static_cast<unsigned>(sectors + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(sectors); ++s) {
            // b lies one ring below a: with 17 vertices a ring, a = 18 goes with b = 35. At the
            // poles one triangle of the pair has no area.
            const unsigned a = r * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

} // namespace

MeshData MakeMesh(PrimitiveType shape) {
    switch (shape) {
    case PrimitiveType::Box:
        return Box();
    case PrimitiveType::Cylinder:
        return Cylinder();
    case PrimitiveType::Sphere:
        return Sphere();
    case PrimitiveType::Plane:
        return Plane();
    }
    // A value that matches no case gets the box.
    return Box();
}

} // namespace fw::render
