/*
 * Builds the screens around the levels (consent, splash, menu, map and loading) and registers each
 * with the scene registry under its name. Registration only stores a function; the layout file is
 * read when the scene is built. Each build function first makes a Screen, which sets up the
 * camera, canvas and background, then adds pieces through its Kit, connects buttons to the game
 * scripts and calls finish() last. Objects made later cover earlier ones, so the order of calls is
 * also the drawing order. A layout error at any point in this fails the scene's build with a
 * message.
 */
#include "scenes/shell_scenes.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/photo_viewer.h"
#include "game/shell/consent_management_system.h"
#include "game/shell/game_manager.h"
#include "game/shell/level_progress.h"
#include "game/shell/loading.h"
#include "game/shell/long_lived.h"
#include "game/shell/parental_gate.h"
#include "game/shell/screen_utilities.h"
#include "game/ui/hand_indicator.h"
#include "scenes/layout.h"
#include "scenes/level_scenes.h"
#include "scenes/photo_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

namespace {

using eng::GameObject;

// "#rrggbb" to a colour; white for anything else.
eng::Color colourOf(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return {};
    // Channel i is the pair of digits at 1 + 2 * i: in "#8a2a6a", part(1) reads "2a", which is 42,
    // and gives 42 / 255, about 0.165.
    const auto part = [&](int i) {
        return static_cast<float>(std::strtol(hex.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) /
               255.0f;
    };
    return {part(0), part(1), part(2), 1.0f};
}

// What every screen is made of, on top of the level kit: a safe-area panel holding the
// screen, labels, buttons with the click, and the sound and ad managers.
class Screen {
  public:
    // The kit is constructed before this body runs, so the canvas is there for the null parents
    // below. The Screen and the layout live only while the scene is being built: callbacks must
    // capture components or copied values, never the Screen, its Kit or the layout.
    Screen(eng::World& w, const Layout& layout) : w_(w), kit_(w, layout) {
        game::addLongLivedObjects(w);
        // Anchors on opposite corners with a zero size delta stretch the panel over the whole
        // canvas.
        auto& safe = kit_.node("Safe", nullptr, {0, 0}, {0, 0});
        safe.transform().setAnchors({0, 0}, {1, 1});
        safe.add<game::SafeArea>();
        kit_.placedPicture("Background", nullptr);
    }
    Kit& kit() { return kit_; }
    eng::World& world() { return w_; }

    // A label whose place, words, size and colour the layout gives (white unless it says).
    eng::Text& label(const std::string& name, GameObject* parent) {
        // The place comes from the entry under the parent's path, so many buttons can each have a
        // child named "Label" with its own words. Callers that set a colour on the returned text
        // override the layout's.
        const LayoutEntry e = kit_.placed(parent, name);
        auto& o = kit_.node(name, parent, e.vec2("at"), e.vec2("size"));
        auto& t = o.add<eng::Text>();
        t.text = e.text("text");
        t.fontSize = static_cast<int>(e.number("font"));
        t.color = e.has("colour") ? colourOf(e.text("colour")) : eng::Color{1, 1, 1, 1};
        return t;
    }
    // A placed button that clicks as it is pressed and then runs `then`.
    eng::Button& button(const std::string& name, GameObject* parent, std::function<void()> then,
                        bool active = true) {
        auto& o = kit_.placedTouchable(name, parent, active);
        auto& b = o.add<eng::Button>();
        auto& click = o.add<game::ButtonClick>();
        // The listener points at the click component, which sits on the same object as the button.
        // The click comes before `then`, because `then` may leave the scene. An empty `then` is
        // allowed and leaves just the click.
        b.onClick.AddListener(click, [c = &click, then = std::move(then)] {
            c->OnClick();
            if (then) then();
        });
        return b;
    }
    // The title on the logo (or alone).
    void title() { label("Title", nullptr); }
    // A bar that fills from the left, in its frame.
    eng::Picture& bar() {
        auto& frame = kit_.placedPicture("BarFrame", nullptr);
        // The bar is a child of its frame, so its layout entry lies under "BarFrame". The fill
        // picture is what is returned, for a script to raise its fillAmount from 0.
        eng::Picture* bar = kit_.placedPicture("Bar", &frame).get<eng::Picture>();
        bar->type = eng::ImageType::Filled;
        bar->fillMethod = eng::FillMethod::Horizontal;
        bar->fillAmount = 0.0f;
        return *bar;
    }
    // Lays out the canvases for the current screen size. Call it after the last object is added,
    // or later ones miss this pass.
    void finish() { eng::layoutCanvases(w_, w_.system<eng::InputSystem>().screenSize()); }

  private:
    eng::World& w_;
    Kit kit_;
};

void buildConsent(eng::World& w, const Layout& layout) {
    Screen s(w, layout);
    Kit& k = s.kit();
    k.placedPicture("Logo", nullptr);
    s.title();
    // The script sits on an object of its own, outside the form, so it stays active while the form
    // is hidden.
    auto& gate = w.createObject("ConsentManagementSystem").add<game::ConsentManagementSystem>();
    auto& form = k.placedTouchable("ConsentForm", nullptr, false);  // catches stray taps
    gate.form = &form;
    auto& panel = k.placedPicture("Panel", &form);
    for (const char* line : {"Heading", "Line0", "Line1", "Line2", "Line3"}) {
        s.label(line, &panel).color = colourOf("#8a2a6a");
    }
    // Both buttons end in the same method, with true for Accept and false for Decline.
    auto& accept = s.button("Accept", &panel, [g = &gate] { g->FormAnswer(true); });
    s.label("Label", &accept.gameObject());
    auto& decline = s.button("Decline", &panel, [g = &gate] { g->FormAnswer(false); });
    s.label("Label", &decline.gameObject()).color = colourOf("#5a5a6a");
    s.finish();
}

void buildSplash(eng::World& w, const Layout& layout) {
    Screen s(w, layout);
    s.kit().placedPicture("Logo", nullptr);
    s.title();
    s.kit().placedPicture("TaglinePlate", nullptr);
    s.label("Tagline", nullptr).color = colourOf("#8a2a6a");
    w.createObject("Splash").add<game::splash>().Bar = &s.bar();
    s.finish();
}

void buildLoading(eng::World& w, const Layout& layout) {
    Screen s(w, layout);
    s.kit().placedPicture("Logo", nullptr);
    s.title();
    // Where the medium banner shows, in the middle of the screen.
    s.kit().placedPicture("BannerPlace", nullptr, 0.25f);
    s.kit().placedPicture("CaptionPlate", nullptr);
    s.label("Caption", nullptr).color = colourOf("#8a2a6a");
    // The loading script, like the splash one, gets the inner fill picture and not the frame.
    w.createObject("Loading").add<game::Loading>().Bar = &s.bar();
    s.finish();
}

// A volume slider: the track, its fill and the knob that follows the value.
eng::Slider& volumeSlider(Screen& s, const std::string& name, GameObject& parent) {
    Kit& k = s.kit();
    // The track alone catches the finger; the fill and the knob are plain pictures and let hits
    // through to it.
    auto& track = k.placedTouchable(name, &parent);
    auto& slider = track.add<eng::Slider>();
    const eng::Vec2 size = track.transform().sizeDelta();
    auto& fill = k.picture("Fill", &track, "shell/slider_fill", {0, 0}, {-24, -28});
    fill.transform().setAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is relative to the track: a 400x40 track leaves a fill
    // of 376x12.
    fill.transform().setSizeDelta({-24, -28});
    auto& knob =
        k.picture("Knob", &track, "shell/slider_knob", {0, 0}, {size.y * 1.5f, size.y * 1.5f});
    slider.fillRect = &fill;
    slider.handleRect = &knob;
    return slider;
}

// The grown-ups' check, hidden until a link or exit asks.
game::ParentalGate& parentalGate(Screen& s, GameObject& holder) {
    Kit& k = s.kit();
    // The gate's script goes on the holder and not on the panel it shows, so hiding the panel does
    // not deactivate the script.
    auto& gate = holder.add<game::ParentalGate>();
    auto& dim = k.placedTouchable("Gate", nullptr, false);
    gate.panel = &dim;
    auto& panel = k.placedPicture("Panel", &dim);
    s.label("Heading", &panel).color = colourOf("#8a2a6a");
    gate.question = &s.label("Question", &panel);
    gate.question->color = colourOf("#3a1030");
    // Button i and text i must stay paired: the gate writes the answers by index and gets the
    // index of the pressed one back. The texts are made with node and not label, because their
    // words come from the gate and not from the layout.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Answer" + std::to_string(i);
        auto& b = s.button(name, &panel, [g = &gate, i] { g->Answer(i); });
        auto& text = k.node("Label", &b.gameObject(), {0, 6}, {260, 100}).add<eng::Text>();
        text.fontSize = 60;
        text.color = {1, 1, 1, 1};
        gate.answers[static_cast<std::size_t>(i)] = &text;
    }
    s.label("Note", &panel).color = colourOf("#5a5a6a");
    s.button("Close", &panel, [g = &gate] { g->Close(); });
    return gate;
}

void buildMenu(eng::World& w, const Layout& layout) {
    Screen s(w, layout);
    Kit& k = s.kit();
    k.placedPicture("Logo", nullptr);
    s.title();
    auto& holder = w.createObject("GameManager");
    auto& gm = holder.add<game::GameManager>();
    auto& play = s.button("Play", nullptr, [g = &gm] { g->PlayButton(kMapScene); });
    // The hand lies on the Play button but catches no hits, so a tap on it still presses Play.
    auto& hand = k.placedPicture("Hand", &play.gameObject());
    auto& tap = hand.add<game::HandIndicator>();
    tap.Hand = hand.get<eng::Picture>();
    tap.hand_Sp = {"ui/hand_point", "ui/hand_press"};
    auto& settings = k.placedPicture("Settings", nullptr);
    k.placedPicture("SoundIcon", &settings);
    gm.sound_Slider = &volumeSlider(s, "SoundSlider", settings);
    k.placedPicture("MusicIcon", &settings);
    gm.music_Slider = &volumeSlider(s, "MusicSlider", settings);
    s.button("Exit", nullptr, [g = &gm] { g->Exit(); });
    for (const char* name : {"MoreGames", "Privacy"}) {
        // The link is copied into the callback, as the layout is gone by the time the button is
        // pressed.
        const std::string link = k.placed(nullptr, name).text("link");
        s.button(name, nullptr, [g = &gm, link] { g->OpenLink(link); });
    }
    // The album: the in-game gallery of the levels' photos, and a picked one shown large.
    auto& album = holder.add<game::PhotoViewer>();
    album.album = kPhotoAlbum;
    s.button("Gallery", nullptr, [a = &album] { a->Open(); });
    // The viewer is itself one button, hidden at first. The photo and the cross on it let hits
    // through, so a tap on them closes it as well.
    auto& viewer = s.button(
        "Viewer", nullptr, [a = &album] { a->Close(); }, false);
    // The sprite is empty until a photo is picked; preserveAspect then fits a photo of another
    // shape inside 1600x900.
    auto& photo = k.picture("Photo", &viewer.gameObject(), "", {0, 0}, {1600, 900});
    photo.get<eng::Picture>()->preserveAspect = true;
    k.placedPicture("Close", &viewer.gameObject());  // a tap anywhere closes; this shows it
    album.viewer = &viewer.gameObject();
    album.photo = photo.get<eng::Picture>();
    game::GalleryScreen::build(k.canvas());
    // Last, so that it covers every button while it asks.
    gm.parentalGate = &parentalGate(s, holder);
    s.finish();
}

// The sprites that show a level's customer at his or her best (washed, styled, smiling),
// read from that level's own layout.
std::vector<std::string> portraitOf(const std::string& layoutDir, const std::string& level) {
    // This reads a second layout file inside the map's build. A LayoutError thrown here is caught
    // in addScreen and reported under the map scene's name. requireAllUsed is not called on this
    // layout, since only a few of its entries are read.
    const Layout l = Layout::read((std::filesystem::path(layoutDir) / (level + ".json")).string());
    const auto sprite = [&](const char* part, const char* field) {
        return l.object(std::string("Canvas/Customer/") + part).text(field);
    };
    const auto has = [&](const char* part) {
        return l.placesObject(std::string("Canvas/Customer/") + part);
    };
    // Layers are listed from back to front. Body, Head, Eyes and Lips are read without asking, so
    // each level's layout needs them; hair and beard are added only where the level places them.
    std::vector<std::string> layers{sprite("Body", "sprite"), sprite("Head", "sprite")};
    if (has("HairClean")) layers.push_back(sprite("HairClean", "sprite"));
    if (has("HairCut")) layers.push_back(sprite("HairCut", "sprite"));
    if (has("Beard")) layers.push_back(sprite("Beard", "sprite"));
    // The eyes and lips take their sprites from the "happy" and "smile" fields, where the other
    // layers use "sprite".
    layers.push_back(sprite("Eyes", "happy"));
    layers.push_back(sprite("Lips", "smile"));
    return layers;
}

void buildMap(eng::World& w, const Layout& layout, const std::string& layoutDir) {
    Screen s(w, layout);
    Kit& k = s.kit();
    s.title();
    auto& gm = w.createObject("GameManager").add<game::GameManager>();
    s.button("Back", nullptr, [g = &gm] { g->GoToHome(kMenuScene); });
    auto& popup = w.createObject("SelectionPopup").add<game::SelectionScript>();
    GameObject* pulsing = nullptr;
    // Each id needs a "Card" entry in the map layout, a level scene name and a layout file of that
    // name. Raising kLevelCount without these breaks the map.
    for (int id = 0; id < game::kLevelCount; ++id) {
        const std::string name = "Card" + std::to_string(id);
        auto& card = k.placedTouchable(name, nullptr);
        auto& info = card.add<game::ItemInfo>();
        info.Selection = &popup;
        info.id_Level = id;
        // The card is wired by hand and not through Screen::button, because the item script needs
        // the button, and the card itself, as fields.
        info.itemBtn = &card.add<eng::Button>();
        info._card = &card;
        card.add<game::Item_Info>().id_Level = id;
        auto& click = card.add<game::ButtonClick>();
        info.itemBtn->onClick.AddListener(click, [c = &click] { c->OnClick(); });
        // The 900x1000 customer art is shown at a third of its size, 300x333. All layers share
        // that rectangle, which keeps the face parts aligned.
        auto& portrait = k.node("Portrait", &card, {0, 60}, {300, 333});
        for (const std::string& sprite : portraitOf(layoutDir, *game::levelSceneOf(id)))
            k.picture("Layer", &portrait, sprite, {0, 0}, {300, 333});
        // Ids count from 0 but players see numbers from 1, so id 0 shows "1".
        auto& number = k.node("Number", &card, {0, -188}, {300, 90}).add<eng::Text>();
        number.text = std::to_string(id + 1);
        number.fontSize = 70;
        number.color = colourOf("#8a2a6a");
        auto& lock = k.picture("Lock", &card, "shell/dim", {0, 8}, {360, 470});
        k.picture("Icon", &lock, "shell/lock", {0, 20}, {160, 190});
        info.lockIcon = &lock;
        // The stored value is compared with the card's id, so at most one card matches. A value
        // equal to kLevelCount matches none, and the hand is then hidden below.
        if (id == eng::prefs(w).getInt(game::kUnlockKey) && !pulsing) pulsing = &card;
    }
    // A hand taps the card to play next (the pulsing one); its "at" is beside that card.
    auto& hand = k.placedPicture("Hand", nullptr);
    if (pulsing)
        hand.transform().setAnchoredPosition(pulsing->transform().anchoredPosition() +
                                             hand.transform().anchoredPosition());
    else
        hand.SetActive(false);  // every level done: nothing to point at
    // The layout's "at" for the hand is an offset from the card: a card at (-300, 0) and a hand at
    // (80, -120) put it at (-220, -120). Both are children of the canvas, so their positions can
    // be added.
    auto& tap = hand.add<game::HandIndicator>();
    tap.Hand = hand.get<eng::Picture>();
    tap.hand_Sp = {"ui/hand_point", "ui/hand_press"};
    s.finish();
}

template <class Build>
void addScreen(eng::SceneRegistry& scenes, const std::string& dir, const char* name, Build build) {
    // The file name is the scene name plus ".json", so renaming a scene means renaming its layout
    // file.
    const std::string file = (std::filesystem::path(dir) / (std::string(name) + ".json")).string();
    // The function runs long after this call returns, so it holds copies of the name, the path and
    // the builder.
    scenes.add(name, [name = std::string(name), file, build](eng::World& w) {
        try {
            const Layout layout = Layout::read(file);
            build(w, layout);
            // This has to follow build, which is what reads the entries. Adding an entry to a
            // layout therefore goes together with code that uses it.
            layout.requireAllUsed();
        } catch (const LayoutError& e) {
            // Only layout errors become a failed build with the scene's name; other exceptions
            // pass through.
            w.failBuild("Scene \"" + name + "\": layout " + e.what());
        }
    });
}

}  // namespace

void registerShellScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir) {
    addScreen(scenes, layoutDir, kConsentScene, buildConsent);
    addScreen(scenes, layoutDir, kSplashScene, buildSplash);
    addScreen(scenes, layoutDir, kMenuScene, buildMenu);
    // The map also needs the directory, to read the levels' own layouts for the portraits. The
    // lambda keeps a copy, as the caller's string may be gone when the map is built.
    addScreen(scenes, layoutDir, kMapScene,
              [layoutDir](eng::World& w, const Layout& l) { buildMap(w, l, layoutDir); });
    addScreen(scenes, layoutDir, kLoadingScene, buildLoading);
}

// Shell and level scenes share one directory, which the map relies on when it looks for the
// levels' files.
void registerGameScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir) {
    registerShellScenesFrom(scenes, layoutDir);
    registerLevelScenesFrom(scenes, layoutDir);
}

void registerGameScenes(eng::SceneRegistry& scenes) {
    registerGameScenesFrom(scenes, sourceLayoutDir());
}

}  // namespace scenes
