/*
 * Flattens the object tree into one back-to-front list of graphics. A depth-first walk puts each
 * graphic into the group of the nearest canvas that sorts on its own, carrying the alpha and hit
 * blocking gathered from canvas groups on the way down. The groups are then sorted and their items
 * written out in the order the walk met them.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

struct Group {
    bool overlay = false;  // drawn by a screen-space overlay canvas: above everything else
    int layer = 0;
    int order = 0;
    std::size_t firstSeen = 0;
    const Canvas* root = nullptr;
    std::vector<DrawItem> items;
};

struct Walker {
    std::vector<Group> groups;
    std::size_t seen = 0;

    // Returns an index, not a reference, because a later push_back may move the groups in memory.
    std::size_t openGroup(int layer, int order, const Canvas* root) {
        const bool overlay = root && root->renderMode == RenderMode::ScreenSpaceOverlay;
        groups.push_back(Group{overlay, layer, order, seen++, root, {}});
        return groups.size() - 1;
    }

    // Group, alpha, hits and root are passed by value, so a change made at one object reaches its
    // subtree but not its siblings.
    void walk(const GameObject& o, std::size_t group, float alpha, bool hits, const Canvas* root) {
        if (!o.activeInHierarchy()) return;
        if (const Canvas* c = o.get<Canvas>(); c && c->isActiveAndEnabled()) {
            const bool isRoot = c->isRootCanvas();
            if (isRoot || c->overrideSorting) {
                if (isRoot) root = c;
                group = openGroup(sortingLayerIndex(c->sortingLayerName), c->sortingOrder, root);
            }
        }
        if (const CanvasGroup* g = o.get<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            // A group of 0.5 inside another of 0.5 gives 0.25; with ignoreParentGroups it starts
            // again at 0.5.
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            hits = g->ignoreParentGroups ? g->blocksRaycasts : hits && g->blocksRaycasts;
        }
        for (const auto& comp : o.components()) {
            auto* gr = dynamic_cast<Graphic*>(comp.get());
            if (!gr || !gr->isActiveAndEnabled()) continue;
            // This reference is used before the recursion below, which can open groups and
            // invalidate it.
            Group& gp = groups[group];
            gp.items.push_back(DrawItem{gr, root, alpha, hits, gp.layer, gp.order});
        }
        for (const GameObject* ch : o.children()) walk(*ch, group, alpha, hits, root);
    }
};

}  // namespace

void buildDrawList(const World& world, std::vector<DrawItem>& out) {
    out.clear();
    Walker w;
    const std::size_t loose = w.openGroup(0, 0, nullptr);
    for (const GameObject* r : world.roots()) w.walk(*r, loose, 1.0f, true, nullptr);
    std::vector<std::size_t> idx(w.groups.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        const Group& ga = w.groups[a];
        const Group& gb = w.groups[b];
        // When just one group is an overlay, it must sort last, so a comes first exactly when b is
        // the overlay.
        if (ga.overlay != gb.overlay) return gb.overlay;
        if (ga.layer != gb.layer) return ga.layer < gb.layer;
        if (ga.order != gb.order) return ga.order < gb.order;
        return ga.firstSeen < gb.firstSeen;
    });
    for (std::size_t i : idx)
        for (const DrawItem& it : w.groups[i].items) out.push_back(it);
}

}  // namespace eng
