// Quads for the surface and the brush stamps, and the triangle that maps a point on the
// surface to texture coordinates.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct Mesh {
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec2> uv;
    std::vector<eng::Color> colors;
    std::vector<int> triangles;  // three vertex indexes each
};

class MeshGenerator {
  public:
    // A quad of `size` centred on `offset`, corners counter-clockwise from the lower left,
    // texture coordinates 0..1.
    static Mesh GenerateQuad(eng::Vec2 size, eng::Vec2 offset = {});
    // Appends a stamp quad over [x, x + w) x [y, y + h): texture coordinates (0,1), (1,1),
    // (1,0), (0,0) at its corners, white, two triangles.
    static void AppendStamp(Mesh& mesh, float x, float y, float w, float h);
};

class Triangle {
  public:
    Triangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 uvA, eng::Vec2 uvB, eng::Vec2 uvC);
    // Texture coordinates of p (barycentric, extended beyond the triangle's edges); none for
    // a triangle of no area.
    std::optional<eng::Vec2> GetUV(eng::Vec2 p) const;

  private:
    eng::Vec2 a_, b_, c_, uvA_, uvB_, uvC_;
};

}  // namespace game
