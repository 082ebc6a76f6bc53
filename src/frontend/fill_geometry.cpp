#include "frontend/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace frontend {

using eng::Vec2;

namespace {

// Point where a ray from c at `deg` leaves the unit square.
Vec2 edgePoint(Vec2 c, float deg) {
    const float dx = std::cos(deg * eng::kDegToRad), dy = std::sin(deg * eng::kDegToRad);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// Where a radial fill turns about, the direction it starts in (degrees) and its whole sweep.
struct Sweep {
    Vec2 centre;
    float start, range;
};

Sweep sweepOf(eng::FillMethod m, int origin) {
    origin &= 3;
    switch (m) {
        case eng::FillMethod::Radial90: {
            static constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            return {corners[origin], 90.0f - 90.0f * origin, 90};
        }
        case eng::FillMethod::Radial180: {
            static constexpr Vec2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            return {mids[origin], 180.0f - 90.0f * origin, 180};
        }
        default:  // from the bottom, right, top or left
            return {{0.5f, 0.5f}, -90.0f + 90.0f * origin, 360};
    }
}

// The part [a, b] x [c, d] of the square, cut to `kept`; nothing when that is empty.
void pushRect(std::vector<std::vector<Vec2>>& out, const UnitRect& kept, float a, float c, float b,
              float d) {
    a = std::max(a, kept.x0), b = std::min(b, kept.x1), c = std::max(c, kept.y0),
    d = std::min(d, kept.y1);
    if (!(b > a) || !(d > c)) return;
    out.push_back({{a, c}, {b, c}, {b, d}, {a, d}});
}

// The filled part of a radial fill as a fan, its centre first.
std::vector<Vec2> radialFan(eng::FillMethod m, int origin, float amount) {
    const auto [c, start, range] = sweepOf(m, origin);
    const float sweep = range * std::clamp(amount, 0.0f, 1.0f);
    std::vector<float> angles{0.0f, sweep};  // progress along the sweep, degrees
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        const Vec2 d = k - c;
        if (d.length() < 1e-6f) continue;
        const float a = std::atan2(d.y, d.x) / eng::kDegToRad;
        float progress = std::fmod(start - a, 360.0f);  // clockwise distance from start
        if (progress < 0) progress += 360.0f;
        if (progress > 1e-4f && progress < sweep - 1e-4f) angles.push_back(progress);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> fan{c};
    for (float p : angles) fan.push_back(edgePoint(c, start - p));
    return fan;
}

// The part of the convex polygon `in` inside `r`.
std::vector<Vec2> clipToRect(std::vector<Vec2> in, const UnitRect& r) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        in = std::move(out);
    };
    auto atX = [](Vec2 a, Vec2 b, float x) {
        const float t = (x - a.x) / (b.x - a.x);
        return Vec2{x, a.y + (b.y - a.y) * t};
    };
    auto atY = [](Vec2 a, Vec2 b, float y) {
        const float t = (y - a.y) / (b.y - a.y);
        return Vec2{a.x + (b.x - a.x) * t, y};
    };
    clip([&](Vec2 p) { return p.x >= r.x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, r.x0); });
    clip([&](Vec2 p) { return p.x <= r.x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, r.x1); });
    clip([&](Vec2 p) { return p.y >= r.y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, r.y0); });
    clip([&](Vec2 p) { return p.y <= r.y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, r.y1); });
    return in;
}

}  // namespace

std::vector<std::vector<Vec2>> shownPolygons(const FillSpec& fill, const UnitRect& kept) {
    std::vector<std::vector<Vec2>> out;
    if (!(kept.x1 > kept.x0) || !(kept.y1 > kept.y0)) return out;
    if (fill.type != eng::ImageType::Filled) {
        pushRect(out, kept, 0, 0, 1, 1);
        return out;
    }
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    const bool fromFar = fill.origin == 1;  // right, or top
    const float a = fromFar ? 1 - amount : 0, b = fromFar ? 1 : amount;
    switch (fill.method) {
        case eng::FillMethod::Horizontal:
            pushRect(out, kept, a, 0, b, 1);
            return out;
        case eng::FillMethod::Vertical:
            pushRect(out, kept, 0, a, 1, b);
            return out;
        default:
            break;
    }
    std::vector<Vec2> fan = radialFan(fill.method, fill.origin, amount);
    if (kept.whole()) {
        out.push_back(std::move(fan));
        return out;
    }
    // The fan is star-shaped about its centre: each of its triangles is cut apart.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        std::vector<Vec2> part = clipToRect({fan[0], fan[i], fan[i + 1]}, kept);
        if (part.size() >= 3) out.push_back(std::move(part));
    }
    return out;
}

}  // namespace frontend
