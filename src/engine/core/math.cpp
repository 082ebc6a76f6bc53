/*
 * Converts between angles, rotations about z and 2D affine placements, with degrees at the
 * interface and radians inside.
 */
#include "engine/core/math.h"

namespace eng {

Quat Quat::fromEulerZ(float degrees) {
    const float h = degrees * kDegToRad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
}

float Quat::eulerZ() const {
    // Rotation about z only; x and y are ignored for a 2D placement.
    const float r = 2.0f * std::atan2(z, w) / kDegToRad;
    // Wraps into one turn: 270 gives 450, then 90, then -90. fmod keeps the sign of its input,
    // hence the correction below.
    float d = std::fmod(r + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

Affine Affine::trs(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// Applies `o` first, then this one.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A zero scale flattens the plane and cannot be undone, so the identity is returned.
    if (det == 0.0f) return {};
    const float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace eng
