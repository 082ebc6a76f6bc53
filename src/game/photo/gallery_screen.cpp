/*
 * Shows an album's photos as a scrolling grid and answers a pick with the chosen path, or with
 * nothing. build makes the object tree, Awake registers the screen as the gallery service's
 * picker, and open fills the grid when a pick arrives. Update then loads thumbnails a frame at a
 * time, and choose closes the screen and sends the answer. A set answer_ is what marks the screen
 * as open; cells_, loaded_ and paths_ run in parallel, one entry per photo.
 */
#include "game/photo/gallery_screen.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/runtime_images.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

eng::GameObject& uiObject(eng::World& w, const char* name, eng::GameObject& parent, eng::Vec2 at,
                          eng::Vec2 size) {
    eng::GameObject& o = w.createObject(name, &parent);
    o.transform().setSizeDelta(size);
    o.transform().setAnchoredPosition(at);
    return o;
}

}  // namespace

// The component sits on the "Gallery" root and only the panel below it is switched on and off, so
// hiding the screen does not deactivate the component that takes the next pick.
GalleryScreen& GalleryScreen::build(eng::GameObject& canvas) {
    eng::World& w = canvas.world();
    eng::GameObject& root = w.createObject("Gallery", &canvas);
    root.transform().setSizeDelta({0, 0});
    auto& screen = root.add<GalleryScreen>();

    eng::GameObject& panel = uiObject(w, "Panel", root, {0, 0}, {1920, 1080});
    auto& sorted = panel.add<eng::Canvas>();
    sorted.overrideSorting = true;
    sorted.sortingLayerName = "Drag";
    sorted.sortingOrder = 1000;
    auto& back = panel.add<eng::Picture>();  // catches every tap meant for the scene below
    back.color = {0.99f, 0.93f, 0.97f, 1};

    eng::GameObject& grid = uiObject(w, "Grid", panel, {0, -60}, {1660, 900});
    auto& gridPicture = grid.add<eng::Picture>();  // so a drag between thumbnails scrolls too
    gridPicture.color = {0.95f, 0.85f, 0.93f, 1};
    eng::GameObject& cells = uiObject(w, "Cells", grid, {0, 0}, {1660, 900});
    // Anchors and pivot both sit at the top centre, so the cells hang from the grid's top edge and
    // a larger height set in open extends them downwards.
    cells.transform().setAnchors({0.5f, 1}, {0.5f, 1});
    cells.transform().setPivot({0.5f, 1});
    cells.transform().setAnchoredPosition({0, 0});
    auto& scroll = grid.add<eng::ScrollRect>();
    scroll.content = &cells;
    scroll.horizontal = false;
    scroll.vertical = true;

    eng::GameObject& none = uiObject(w, "Empty", panel, {0, 0}, {1200, 120});
    auto& line = none.add<eng::Text>();
    line.text = "No photos yet";
    line.fontSize = 64;
    line.color = {0.55f, 0.25f, 0.6f, 1};
    none.SetActive(false);

    eng::GameObject& backButton = uiObject(w, "Back", panel, {-840, 450}, {150, 150});
    backButton.add<eng::Picture>().sprite = "ui/gallery_back";
    auto& button = backButton.add<eng::Button>();
    button.onClick.AddListener(screen, [&screen] {
        if (auto* sound = SoundManager::Instance(screen.world()))
            sound->PlaySingleSound(sound::kButton, false);
        screen.choose(std::nullopt);
    });

    screen.panel = &panel;
    screen.content = &cells;
    screen.viewport = &grid;
    screen.empty = &none;
    panel.SetActive(false);
    return screen;
}

void GalleryScreen::Awake() {
    // The callback holds a bare this, so the life watch is handed over with it to tie the
    // registration to this component.
    services::gallery(world()).setPicker(
        lifeWatch(), [this](const std::string& album, services::GalleryService::PickAnswer a) {
            open(album, std::move(a));
        });
}

void GalleryScreen::OnDestroy() {
    // The answer is owed even when the scene goes while the screen is open.
    if (answer_) {
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(std::nullopt);
    }
    // The thumbnails are kept in the world's RuntimeImages, not in the cells, so they have to be
    // removed explicitly.
    clearCells();
}

// The id depends on the slot, not on the photo: slot 3 ends in "gallery/thumb/3" in each album.
// Images of an earlier pick must therefore be cleared before the slots are used again.
std::string GalleryScreen::thumbId(std::size_t i) {
    return std::string(eng::RuntimeImages::kPrefix)
        .append("gallery/thumb/")
        .append(std::to_string(i));
}

void GalleryScreen::open(const std::string& album, services::GalleryService::PickAnswer answer) {
    // A new pick while one is open closes the old one with an empty answer first, so the earlier
    // caller is not left waiting.
    if (answer_) choose(std::nullopt);
    auto* p = panel.get();
    auto* c = content.get();
    if (!p || !c) {
        log().write("GalleryScreen: panel or content is not set; the pick answers nothing");
        if (answer) answer(std::nullopt);
        return;
    }
    clearCells();
    auto* g = services::gallery(world()).gallery();
    paths_ = g ? g->photos(album) : std::vector<std::string>{};
    // An empty callback is replaced by one that does nothing, because choose and Update take an
    // empty answer_ to mean that the screen is closed.
    answer_ = answer ? std::move(answer) : [](std::optional<std::string>) {};
    // Division rounded up: if kColumns were 4, 9 photos would give (9 + 3) / 4 = 3 rows. No photos
    // give 0 rows, and a height of just one gap.
    const int rows = static_cast<int>((paths_.size() + kColumns - 1) / kColumns);
    const float contentHeight = rows * (kCellHeight + kGap) + kGap;
    const float gridWidth = kColumns * kCellWidth + (kColumns - 1) * kGap;
    c->transform().setSizeDelta({gridWidth, contentHeight});
    c->transform().setAnchoredPosition({0, 0});
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const int col = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
        eng::GameObject& cellObj =
            world().createObject(std::string("Photo").append(std::to_string(i)), c);
        cellObj.transform().setAnchors({0, 1}, {0, 1});
        cellObj.transform().setSizeDelta({kCellWidth, kCellHeight});
        // Positions are cell centres measured from the top left corner, hence the added half cell.
        // y is negated because rows go down while y points up.
        cellObj.transform().setAnchoredPosition(
            {col * (kCellWidth + kGap) + kCellWidth / 2,
             -(kGap + row * (kCellHeight + kGap) + kCellHeight / 2)});
        cellObj.add<eng::Picture>().sprite = "ui/photo_frame";
        eng::GameObject& thumb = world().createObject("Thumb", &cellObj);
        thumb.transform().setSizeDelta({kCellWidth - 24, kCellHeight - 24});
        auto& pic = thumb.add<eng::Picture>();
        pic.preserveAspect = true;
        pic.raycastTarget = false;
        pic.color = {1, 1, 1, 0};  // shows once its pixels are read
        auto& b = cellObj.add<eng::Button>();
        // The listener keeps its own copy, since paths_ is emptied on closing. choose takes
        // another copy by value, which stays valid while the cell that was pressed is being
        // destroyed.
        const std::string path = paths_[i];
        b.onClick.AddListener(*this, [this, path] { choose(path); });
        // The two lists must grow together: Update uses one index for cells_, loaded_ and paths_.
        cells_.emplace_back(&cellObj);
        loaded_.push_back(false);
    }
    if (auto* e = empty.get()) e->SetActive(paths_.empty());
    p->SetActive(true);
}

eng::GameObject* GalleryScreen::cell(std::size_t i) const {
    return i < cells_.size() ? cells_[i].get() : nullptr;
}

// Only the height of the cell's own origin is tested, since the list scrolls vertically. With the
// 900 high grid from build it must lie between -450 and 450, so a cell partly over the edge is
// shown or hidden as a whole. Without a viewport each cell counts as in view.
bool GalleryScreen::cellInView(const eng::GameObject& cellObj) const {
    auto* v = viewport.get();
    if (!v) return true;
    const eng::Vec2 centre =
        v->transform().inverseTransformPoint(cellObj.transform().transformPoint({0, 0}));
    const eng::Vec2 size = v->transform().rectSize();
    return centre.y <= size.y / 2 && centre.y >= -size.y / 2;
}

void GalleryScreen::Update() {
    if (!answer_) return;
    // Cells outside the grid's area are not drawn (nothing clips them), and the first one
    // in view still without its thumbnail reads it.
    bool readOne = false;
    auto* g = services::gallery(world()).gallery();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        auto* cellObj = cells_[i].get();
        if (!cellObj) continue;
        const bool inView = cellInView(*cellObj);
        if (cellObj->activeSelf() != inView) cellObj->SetActive(inView);
        // At most one file is read per frame, so ten new cells in view take ten frames to fill.
        // Without a gallery loaded_ stays false and the cell is tried again later.
        if (!inView || loaded_[i] || readOne || !g) continue;
        readOne = true;
        // Marked before the load, so an unreadable photo is logged once and not again each frame.
        loaded_[i] = true;
        services::PngLimits limits;
        limits.fitSide = kThumbSide;
        eng::RgbaImage image;
        std::string why;
        if (!g->load(paths_[i], limits, image, why)) {
            log().write("Gallery: cannot show " + paths_[i] + ": " + why);
            continue;
        }
        world().system<eng::RuntimeImages>().set(thumbId(i), std::move(image));
        // The thumbnail's picture is expected on the cell's first child, the "Thumb" object made
        // in open.
        if (cellObj->children().empty()) continue;
        if (auto* pic = cellObj->children().front()->get<eng::Picture>()) {
            pic->sprite = thumbId(i);
            pic->color.a = 1;
        }
    }
}

void GalleryScreen::choose(std::optional<std::string> path) {
    if (!answer_) return;
    // The callback is moved out and called last, after the screen is cleared and hidden. It may
    // thus start another pick at once: open then finds no answer owed, and nothing here runs
    // afterwards to wipe the new cells.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    clearCells();
    if (auto* p = panel.get()) p->SetActive(false);
    answer(std::move(path));
}

// Must run while cells_ still has its old length, as that gives the ids to remove. Ids whose
// thumbnail was not loaded are passed to remove too.
void GalleryScreen::clearCells() {
    auto& images = world().system<eng::RuntimeImages>();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        images.remove(thumbId(i));
        if (auto* c = cells_[i].get()) world().destroy(*c);
    }
    cells_.clear();
    loaded_.clear();
    paths_.clear();
}

void GalleryScreen::check(eng::SceneCheck& check) const {
    check.require("panel", panel);
    check.require("content", content);
    check.require("viewport", viewport);
    check.require("empty", empty);
}

}  // namespace game
