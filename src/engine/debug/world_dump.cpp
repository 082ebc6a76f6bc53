/*
 * Writes the world as text by walking the roots in their stored order and each object's children
 * depth first, parent before child. For each component it prints the type, then known field
 * values, then the references that the component's own check reports to a tracing SceneCheck.
 * Reordering siblings or components therefore changes the text even when no value differs.
 */
#include "engine/debug/world_dump.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Keeps six significant digits, so 0.30000000000000004 prints as 0.3 and 1234567 as 1.23457e+06.
// Two values that differ only past the sixth digit give the same text, and so the same state hash.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
std::string vec(Vec2 v) {
    std::ostringstream s;
    s << "(" << num(v.x) << ", " << num(v.y) << ")";
    return s.str();
}
std::string vec(Vec3 v) {
    std::ostringstream s;
    s << "(" << num(v.x) << ", " << num(v.y) << ", " << num(v.z) << ")";
    return s.str();
}
std::string col(Color c) {
    std::ostringstream s;
    s << "rgba(" << num(c.r) << ", " << num(c.g) << ", " << num(c.b) << ", " << num(c.a) << ")";
    return s.str();
}

// The values of the engine's own components; game components show their references.
void values(const Component& c, std::ostream& out) {
    // Indents a value line by six spaces, under its "+ type" line. Flags and enums below go
    // through num as plain numbers, so a true flag shows as 1 and renumbering an enum changes the
    // dump.
    auto line = [&out]() -> std::ostream& { return out << "      "; };
    if (const auto* p = dynamic_cast<const Picture*>(&c)) {
        line() << "sprite '" << p->sprite << "' color " << col(p->color) << " type "
               << num(static_cast<int>(p->type)) << " fill " << num(static_cast<int>(p->fillMethod))
               << "/" << num(p->fillOrigin) << "/" << num(p->fillAmount) << " raycast "
               << num(p->raycastTarget) << " aspect " << num(p->preserveAspect) << "\n";
    } else if (const auto* t = dynamic_cast<const Text*>(&c)) {
        line() << "text '" << t->text << "' size " << num(t->fontSize) << " color " << col(t->color)
               << " align " << num(static_cast<int>(t->align)) << "\n";
    } else if (const auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
        line() << "alpha " << num(g->alpha) << " interactable " << num(g->interactable)
               << " blocks " << num(g->blocksRaycasts) << " ignoreParents "
               << num(g->ignoreParentGroups) << "\n";
    } else if (const auto* b = dynamic_cast<const BoxArea*>(&c)) {
        line() << "size " << vec(b->size()) << " offset " << vec(b->offset()) << "\n";
    } else if (const auto* a = dynamic_cast<const PolygonArea*>(&c)) {
        // One line per outline with its points in stored order; an area with no outlines prints
        // nothing here.
        for (const auto& outline : a->outlines()) {
            line() << "outline";
            for (Vec2 p : outline) out << " " << vec(p);
            out << "\n";
        }
    } else if (const auto* tp = dynamic_cast<const TweenPreset*>(&c)) {
        // The start value is optional, and "-" marks an unset one, which keeps it apart from a
        // start of (0, 0, 0). Callbacks show only as a count, so swapping one for another leaves
        // this line the same.
        line() << "id '" << tp->id << "' property " << num(static_cast<int>(tp->property))
               << " end " << vec(tp->end) << " start "
               << (tp->start ? vec(*tp->start) : std::string("-")) << " duration "
               << num(tp->duration) << " delay " << num(tp->delay) << " ease "
               << num(static_cast<int>(tp->ease)) << " loops " << num(tp->loops) << " pingPong "
               << num(tp->pingPong) << " jump " << num(tp->jumpHeight) << "/" << num(tp->jumps)
               << " callbacks " << num(static_cast<double>(tp->onComplete.size())) << "\n";
    } else if (const auto* s = dynamic_cast<const AudioSource*>(&c)) {
        line() << "clip '" << s->clip << "' loop " << num(s->loop) << " playOnAwake "
               << num(s->playOnAwake) << " volume " << num(s->volume()) << " mute "
               << num(s->mute()) << "\n";
    }
}

void dumpObject(const GameObject& o, std::ostream& out) {
    const Transform& t = o.transform();
    // The two flags are the object's own and the one that counts its ancestors: "1/0" is an object
    // switched on under an inactive parent.
    out << o.path() << " [" << o.tag() << "] active " << o.activeSelf() << "/"
        << o.activeInHierarchy() << "\n";
    out << "  at " << vec(t.localPosition()) << " rot " << num(t.localRotationZ()) << " scale "
        << vec(t.localScale()) << "\n";
    if (t.isRect())
        out << "  rect anchors " << vec(t.anchorMin()) << "-" << vec(t.anchorMax()) << " pivot "
            << vec(t.pivot()) << " size " << vec(t.sizeDelta()) << "\n";
    for (const auto& c : o.components()) {
        out << "  + " << c->typeName() << (c->enabled() ? "" : " (disabled)") << "\n";
        values(*c, out);
        // A fresh check for each component, so `seen` holds the references of this one alone. The
        // trace target and the subject must be set before check runs, since check is what fills
        // the list.
        SceneCheck refs("dump");
        std::vector<std::string> seen;
        refs.traceTo(&seen);
        refs.setSubject(o, *c);
        c->check(refs);
        for (const auto& s : seen) out << "      " << s << "\n";
    }
    // Children are written in full paths without extra indentation, so the nesting is read from
    // the path.
    for (const GameObject* child : o.children()) dumpObject(*child, out);
}

}  // namespace

std::string dumpWorld(const World& world) {
    std::ostringstream out;
    for (const GameObject* r : world.roots()) dumpObject(*r, out);
    return out.str();
}

}  // namespace eng
