/*
 * Plays the makeover panel by panel with the scripted finger, from the first choice to the
 * reveal's buttons. playMakeover first gathers the objects of whichever customer the scene holds
 * into one Scene, so the player needs little more than a flag to tell them apart. For each panel
 * it waits until the list is still, taps a choice drawn from the seed, paints if that choice is a
 * colour, and taps the next button. A wait that runs out throws Stuck, which play() catches and
 * turns into the report's problem.
 */
#include "bot/makeover_play.h"

#include <algorithm>
#include <vector>

#include "bot/choices.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/rect_util.h"
#include "game/makeover/choice_button.h"
#include "game/makeover/color_section.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/makeover_steps.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/shell/unlock_items.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace bot {

namespace {

using eng::GameObject;
using eng::Vec2;

// Thrown out of the play when a step runs out of time, with what it waited for.
struct Stuck {
    std::string what;
};

constexpr float kRubSpeed = 40.0f;    // screen pixels a frame over the paste
constexpr float kCarrySpeed = 45.0f;  // carrying the brush
// Game seconds, spent in wait() after each pick.
constexpr double kLookAtChoice = 0.6;
constexpr int kPasteRows = 33;      // rows 3 % of the picture apart, top to foot
constexpr float kPasteMargin = 20;  // picture pixels a row stops short of its sides  // a
                                    // choice shows (and its praise sounds) before the next

const char* const kBoyPanels[] = {"hair", "colour", "shirt", "beard", "cap", "glasses"};
// The names serve messages and shot labels, and are matched to the scene's content by index, so
// their order must follow that of the content list.
const char* const kGirlPanels[] = {"colour", "hairstyle", "shirt", "hairband", "necklace"};

bool shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// An object without the named preset counts as settled, since nothing can be moving it.
bool settled(const GameObject& o, std::string_view preset) {
    const auto* p = eng::findPreset(o, preset);
    return !p || !p->isPlaying();
}

// The makeover's objects the bot looks at, for either customer.
struct Scene {
    // Points at the manager's own list rather than a copy, so the manager must outlive the play.
    const std::vector<eng::Ref<GameObject>>* content = nullptr;
    GameObject* list = nullptr;
    GameObject* next = nullptr;  // the next button
    GameObject* brush = nullptr;
    GameObject* paste = nullptr;  // the colour's scratch surface
    eng::Ref<eng::Button> camera, leave;
    const char* const* panels = nullptr;
    int panelCount = 0;
    bool girl = false;
};

class MakeoverPlayer {
  public:
    // The constant shifts the seed, so the draws here differ from those of a generator started
    // with the same seed directly.
    MakeoverPlayer(eng::World& w, const MakeoverOptions& o, Scene s)
        : w_(w), o_(o), s_(std::move(s)), finger_(w), choices_(o.seed ^ 0x6d616b656f766572ull) {}
    ~MakeoverPlayer() {
        // Stuck can be thrown in the middle of painting, with the finger still down; this lifts it
        // on that path too.
        if (finger_.isDown()) finger_.up();
    }

    MakeoverReport play() {
        MakeoverReport r;
        try {
            for (int p = 0; p < s_.panelCount; ++p) panel(p);
            // The last panel returns without tapping next, so the step to the reveal is taken
            // here.
            tapNext("the reveal");
            until([&] { return flownIn(s_.camera) && flownIn(s_.leave); },
                  "the camera and leave buttons to fly in");
            wait(0.2);
            shot("reveal");
            r.finished = true;
        } catch (const Stuck& s) {
            r.problem = "bot: the makeover waited in vain for " + s.what;
        }
        r.frames = frames_;
        return r;
    }

  private:
    double now() const { return eng::ticksToSeconds(w_.time().now()); }
    void frame() {
        if (o_.step)
            o_.step(w_);
        else
            w_.step();
        ++frames_;
    }
    void wait(double seconds) {
        const double until = now() + seconds;
        while (now() < until) frame();
    }
    template <class Pred>
    void until(Pred done, const std::string& what) {
        // The deadline is set anew for each wait, so stepSeconds limits a single step and not the
        // whole makeover.
        const double deadline = now() + o_.stepSeconds;
        while (!done()) {
            if (now() > deadline) throw Stuck{what};
            frame();
        }
    }
    void shot(std::string_view label) {
        if (o_.onShot) o_.onShot(label);
    }

    static bool flownIn(const eng::Ref<eng::Button>& b) {
        const eng::Button* button = b.get();
        if (!button) return false;
        // Stricter than settled(): the preset must exist and have run to its end, so a button that
        // has not started to fly in does not pass.
        const auto* in = eng::findPreset(button->gameObject(), "In");
        return in && in->isComplete();
    }

    Vec2 screenOf(const GameObject& o, Vec2 local) {
        // Frames may have moved or resized things since the last call, so the layout is refreshed
        // before each measurement.
        w_.system<eng::InputSystem>().layout();
        const Vec2 world = o.transform().transformPoint(local);
        return eng::worldToScreenPoint(eng::eventCameraOf(o),
                                       {world.x, world.y, o.transform().position().z});
    }
    void tap(const GameObject& o) {
        finger_.down(finger_.screenPointOf(o));
        frame();
        finger_.up();
        frame();
    }

    // The list has come in with panel p.
    GameObject& panelShown(int p) {
        const auto i = static_cast<std::size_t>(p);
        GameObject* panel = i < s_.content->size() ? (*s_.content)[i].get() : nullptr;
        if (!panel) throw Stuck{"panel " + std::to_string(p) + " (the scene has none)"};
        // Waits for both presets of the list to stop, as a tap on an item still in flight could
        // miss it.
        until([&] { return shown(panel) && settled(*s_.list, "In") && settled(*s_.list, "Out"); },
              std::string("the ") + s_.panels[p] + " panel");
        return *panel;
    }

    void panel(int p) {
        GameObject& panel = panelShown(p);
        std::vector<GameObject*> items;
        for (GameObject* child : panel.children()) {
            const auto* c = child->get<game::ChoiceButton>();
            // A locked choice is passed over: no rewarded ad is watched in the bot's play.
            const auto* lock = child->get<game::UnlockItems>();
            if (lock && !lock->unlocked()) continue;
            // UnEquip is not a pick, since it would leave nothing to see, and an item that is not
            // shown cannot be tapped.
            if (c && c->choice != game::Choice::UnEquip && shown(child)) items.push_back(child);
        }
        if (items.empty()) throw Stuck{std::string("an item on the ") + s_.panels[p] + " panel"};
        // The draw lies in [0, n) and the cast cuts it down: with 4 items, 2.7 picks index 2. The
        // min keeps the index valid should the draw round up to n.
        const auto pick = std::min(items.size() - 1, static_cast<std::size_t>(choices_.between(
                                                         0, static_cast<double>(items.size()))));
        GameObject& item = *items[pick];
        // Not null: only children with a ChoiceButton were put in the list.
        const auto* choice = item.get<game::ChoiceButton>();
        std::string line = std::string("bot: makeover: ") + s_.panels[p] + " " + item.name();
        if (choice->choice == game::Choice::Color)
            if (const char* name = game::colorName(choice->index))
                line.append(" (").append(name).append(")");
        w_.log().write(line);
        tap(item);
        const bool colour = choice->choice == game::Choice::Color;
        if (colour) paint();
        wait(kLookAtChoice);
        // A colour's shot waits until the steamer has set it, further down.
        if (!colour) shot(s_.panels[p]);
        const bool last = p == s_.panelCount - 1;
        // Besides leaving the last tap to play(), this keeps panels[p + 1] below within the array.
        if (last) return;
        if (colour && s_.girl) {
            // Her next button brings the steamer, which moves the list on by itself.
            tapNext("the steamer");
            // Entry 1 is the panel after her colour, which is panel 0; its appearance shows that
            // the steamer has finished.
            until([&] { return shown((*s_.content)[1].get()) && settled(*s_.list, "In"); },
                  "the steamer to move the list on");
            shot(s_.panels[p]);
            return;
        }
        if (colour) {
            // For him the next button comes back once the colour is set, so its return is the
            // signal, and the shot is taken before it is tapped.
            until([&] { return nextIn(); }, "the steamer to set the colour");
            shot(s_.panels[p]);
        }
        tapNext(std::string("the ") + s_.panels[p + 1] + " panel");
    }

    // The button must be visible, within half a unit of its resting place and not on its way out;
    // otherwise a tap could land on a button that is leaving.
    bool nextIn() {
        GameObject* next = s_.next;
        if (!shown(next)) return false;
        const Vec2 at = next->transform().localPosition().xy();
        return (at - Vec2{game::makeover::kNextX, game::makeover::kNextY}).length() < 0.5f &&
               settled(*next, "Out");
    }
    void tapNext(const std::string& toward) {
        until([&] { return nextIn(); }, "the next button toward " + toward);
        tap(*s_.next);
    }

    // Paints the colour on: picks the brush up from the bowl and rubs the paste surface row
    // by row until its watcher is done.
    void paint() {
        GameObject* brush = s_.brush;
        GameObject* paste = s_.paste;
        auto* watcher = paste ? paste->get<game::ScratchDemoUI>() : nullptr;
        auto* drag = brush ? brush->get<game::MyDragScript>() : nullptr;
        // Checked before any waiting, so a scene without these parts reports them at once instead
        // of running out of time.
        if (!watcher || !drag) throw Stuck{"a brush and a surface to paint"};
        auto* bowl = brush->parent();
        // A brush without a parent has no bowl to wait for.
        until([&] { return shown(paste) && shown(brush) && (!bowl || settled(*bowl, "In")); },
              "the bowl with the brush");
        wait(0.1);
        const auto& tr = paste->transform();
        const Vec2 min = tr.rectMin(), size = tr.rectSize();
        // One deadline covers all the passes, and it is tested between passes, not between rows.
        const double deadline = now() + o_.stepSeconds;
        while (!watcher->completed()) {
            if (now() > deadline) throw Stuck{"the colour to be painted on"};
            // The brush is picked up at its own origin. On later passes the finger is still down,
            // so it simply keeps hold.
            if (!finger_.isDown()) {
                finger_.down(screenOf(*brush, {0, 0}));
                frame();
            }
            // Rows over the whole picture from the top (where the hair is) down, there and
            // back, until the paste is on.
            for (int r = 0; r < kPasteRows && !watcher->completed() && drag->enabled(); ++r) {
                // Row 0 lies at 98.5 % of the height and row 32 at 2.5 %, so the 33 rows stay just
                // inside both edges.
                const float y = min.y + size.y * (0.985f - 0.03f * static_cast<float>(r));
                const bool ltr = r % 2 == 0;
                const float left = min.x + kPasteMargin, right = min.x + size.x - kPasteMargin;
                // The first call brings the tip to the row's near end, the second rubs across. As
                // the direction alternates, the near end lies just below where the last row
                // stopped. With a picture 500 wide a stroke runs from 20 to 480.
                carryTip(*brush, screenOf(*paste, {ltr ? left : right, y}), kCarrySpeed);
                carryTip(*brush, screenOf(*paste, {ltr ? right : left, y}), kRubSpeed);
            }
            // The drag script may be switched off before the watcher reports completion; without
            // this the outer loop would go on with a brush that no longer follows.
            if (!drag->enabled()) break;  // taken out of the hand: the colour is on
        }
        if (finger_.isDown()) {
            finger_.up();
            frame();
        }
    }

    // Moves the held tool until its tip lies on `to`.
    void carryTip(GameObject& tool, Vec2 to, float speed) {
        // Steers by where the tip is, not where the finger is, since the two may be apart: each
        // frame the finger moves by the tip's remaining error, capped at speed. An error of (300,
        // 400) is 500 long, so at speed 40 the finger moves by (24, 32). The guard ends the loop
        // if the tool does not follow.
        for (int guard = 0; guard < 600; ++guard) {
            const Vec2 err = to - screenOf(tool, {0, 0});
            const float l = err.length();
            if (l <= 2.0f) return;
            finger_.moveTo(finger_.position() + (l > speed ? err * (speed / l) : err));
            frame();
        }
    }

    eng::World& w_;
    const MakeoverOptions& o_;
    Scene s_;
    eng::ScriptedInput finger_;
    Choices choices_;
    long frames_ = 0;
};

}  // namespace

MakeoverReport playMakeover(eng::World& world, const MakeoverOptions& options) {
    Scene s;
    // His manager is looked for first, hers only when there is none.
    if (auto* is = world.findComponent<game::ItemSelection>()) {
        s.content = &is->content;
        s.list = is->itemScroller ? &is->itemScroller->gameObject() : nullptr;
        s.next = is->next_btn.get();
        s.brush = is->color_Brush.get();
        s.paste = is->sctatch_Color_Hair ? &is->sctatch_Color_Hair->gameObject() : nullptr;
        s.camera = is->_camera;
        s.leave = is->_next;
        s.panels = kBoyPanels;
        s.panelCount = game::ItemSelection::kPanels;
    } else if (auto* gis = world.findComponent<game::Girl_Item_Selection>()) {
        s.content = &gis->content;
        s.list = gis->itemScroller ? &gis->itemScroller->gameObject() : nullptr;
        // Her next button belongs to the treatment's manager, reached through gcm, and not to the
        // item selection.
        s.next = gis->gcm ? gis->gcm->next_btn.get() : nullptr;
        s.brush = gis->color_Brush.get();
        s.paste = gis->sctatch_Color_Hair ? &gis->sctatch_Color_Hair->gameObject() : nullptr;
        s.camera = gis->_camera;
        s.leave = gis->_next;
        s.panels = kGirlPanels;
        s.panelCount = game::Girl_Item_Selection::kPanels;
        s.girl = true;
    }
    // Only what every panel needs is required here. A missing brush or paste is reported by
    // paint(), and a missing camera or leave button by the wait for the reveal.
    if (!s.content || !s.list || !s.next) {
        MakeoverReport r;
        r.problem = "bot: the scene \"" + world.activeSceneName() + "\" holds no makeover to play";
        return r;
    }
    return MakeoverPlayer(world, options, std::move(s)).play();
}

}  // namespace bot
