/*
 * Builds the quads that surfaces and brush stamps are drawn with, and maps points to texture
 * coordinates. Stamps are appended to a mesh the caller keeps, so that one mesh can hold many.
 */
#include "game/scratch/mesh_generator.h"

#include <cmath>

namespace game {

Mesh MeshGenerator::GenerateQuad(eng::Vec2 size, eng::Vec2 offset) {
    Mesh m;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    m.vertices = {{offset.x - hx, offset.y - hy, 0},
                  {offset.x + hx, offset.y - hy, 0},
                  {offset.x + hx, offset.y + hy, 0},
                  {offset.x - hx, offset.y + hy, 0}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.colors.assign(4, eng::Color{});
    // The corners are listed counter-clockwise, but both index triples run clockwise.
    m.triangles = {0, 2, 1, 0, 3, 2};
    return m;
}

void MeshGenerator::AppendStamp(Mesh& mesh, float x, float y, float w, float h) {
    // Read before the insertion, so that the indexes point at this stamp's own corners: with two
    // stamps present base is 8 and the triangles are 8, 9, 10 and 10, 11, 8.
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(),
                         {{x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}, {x, y, 0}});
    mesh.uv.insert(mesh.uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    mesh.colors.insert(mesh.colors.end(), 4, eng::Color{});
    mesh.triangles.insert(mesh.triangles.end(),
                          {base, base + 1, base + 2, base + 2, base + 3, base});
}

Triangle::Triangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 uvA, eng::Vec2 uvB,
                   eng::Vec2 uvC)
    : a_(a), b_(b), c_(c), uvA_(uvA), uvB_(uvB), uvC_(uvC) {}

std::optional<eng::Vec2> Triangle::GetUV(eng::Vec2 p) const {
    // Solves p = a + v * e0 + w * e1 by dot products. With a (0,0), b (0,2), c (2,2) and p (1,1),
    // denom is 16, v is 0, w is 0.5 and u is 0.5.
    const eng::Vec2 e0 = b_ - a_, e1 = c_ - a_, e2 = p - a_;
    const float d00 = e0.x * e0.x + e0.y * e0.y;
    const float d01 = e0.x * e1.x + e0.y * e1.y;
    const float d11 = e1.x * e1.x + e1.y * e1.y;
    const float d20 = e2.x * e0.x + e2.y * e0.y;
    const float d21 = e2.x * e1.x + e2.y * e1.y;
    const float denom = d00 * d11 - d01 * d01;
    // The negated comparison also catches NaN, which a test for zero would let through.
    if (!(std::fabs(denom) > 0) || !std::isfinite(denom)) return std::nullopt;
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    const float u = 1.0f - v - w;
    return uvA_ * u + uvB_ * v + uvC_ * w;
}

}  // namespace game
