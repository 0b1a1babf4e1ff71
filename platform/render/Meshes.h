#pragma once
// One mesh per primitive shape, made at start. All are unit sized and centred on the origin, so
// an object's scale is its size: the box a 1 m cube, the cylinder 1 m across and 1 m tall along
// Y, the sphere 1 m across, the plane 1 m square in XZ facing +Y.
#include <cstddef>
#include <vector>

#include "Gl.h"
#include "platform/engine/Renderer.h"

namespace fw::render {

struct Vertex {
    float position[3];
    float normal[3];
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
};

MeshData MakeMesh(PrimitiveType shape);

struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

} // namespace fw::render
