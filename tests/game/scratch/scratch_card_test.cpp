/*
 * Tests the scratch card: a pointer position is mapped from the screen to the image, the brush is
 * stamped into a mask there, and progress is worked out from the mask and reported to listeners.
 * The fixture builds a small scene whose pointer is scripted, so each w.step() is one frame of
 * known input and the mask sum tells how many holes were stamped. Order matters: changes to the
 * manager go in through the build tweak before set-up, and the pointer state is set before the
 * step that should see it. The later tests cover completion, mask replacement and the mesh
 * arithmetic.
 */
#include "game/scratch/scratch_card.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_images.h"

namespace {

using namespace game;
using eng::Vec2;

// A pointer whose whole state is plain fields that the test writes before a step. Asking for a
// touch beyond the list throws, because `at` checks the index.
struct FakePointer : ScratchPointerSource {
    bool touchOn = false;
    std::vector<ScratchTouch> touches;
    bool pressed = false, held = false, released = false;
    Vec2 mouse;
    bool touchSupported() const override { return touchOn; }
    int touchCount() const override { return static_cast<int>(touches.size()); }
    ScratchTouch touch(int i) const override { return touches.at(i); }
    bool mousePressed() const override { return pressed; }
    bool mouseHeld() const override { return held; }
    bool mouseReleased() const override { return released; }
    Vec2 mousePosition() const override { return mouse; }
};

// A 64 x 64 picture on a world sprite at the origin (100 pixels a unit), seen by the
// level camera: one screen pixel is one image unit, the screen centre is image (32, 32).
struct ScratchScene : ::testing::Test {
    eng::World w;
    // Not owned: the world's ScratchPointer holds the object after SetUp, and the members below
    // belong to the world as well. Apart from `pointer` they are null until build() has run.
    FakePointer* pointer = nullptr;
    ScratchCard* card = nullptr;
    ScratchCardManager* manager = nullptr;
    EraseProgress* progress = nullptr;
    ScratchDemoUI* watcher = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* spriteCard = nullptr;

    void SetUp() override {
        // The raw pointer has to be taken before the move, which leaves `source` empty.
        auto source = std::make_unique<FakePointer>();
        pointer = source.get();
        w.system<ScratchPointer>().setSource(std::move(source));
        w.system<ScratchImages>().add("surface", AlphaImage::filled(64, 64, 255));
        // The brush covers 16 texels and adds 10 to each, so a full hole raises the mask sum by
        // 160. The low value lets stamps pile up: 25 of them reach 250 before a texel hits its
        // limit of 255.
        w.system<ScratchImages>().add("brush", AlphaImage::filled(4, 4, 10));
    }

    // Builds the surface; `tweak` runs before the set-up does.
    void build(std::function<void()> tweak = {}, bool withWatcher = false) {
        // Everything up to endBuild belongs to one build, so the components can be wired to each
        // other, and `tweak` can change the wiring, before any of them starts.
        w.beginBuild();
        auto& cam = w.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.add<eng::Camera>();
        auto& root = w.createObject("Beard");
        spriteCard = &w.createObject("SpriteCard", &root);
        spriteCard->add<ScratchSprite>();
        card = &root.add<ScratchCard>();
        progress = &root.add<EraseProgress>();
        progress->Card = card;
        manager = &root.add<ScratchCardManager>();
        manager->Card = card;
        manager->SpriteCard = spriteCard;
        manager->ScratchSurfaceSprite = "surface";
        manager->EraseTexture = "brush";
        if (withWatcher) {
            watcher = &root.add<ScratchDemoUI>();
            watcher->Card = card;
            watcher->CardManager = manager;
            watcher->EraseProgress = progress;
        }
        // This runs last in the build, so it can override any field set above.
        if (tweak) tweak();
        w.endBuild();
        w.step();  // Start
    }

    // Starts from a fresh FakePointer, which also clears `released` and any touches left from an
    // earlier frame.
    void press(Vec2 at) {
        *pointer = FakePointer{}, pointer->pressed = pointer->held = true, pointer->mouse = at;
    }
    // Changes only the named fields, so it is meant to follow press(); a `released` left over from
    // release() would stay set.
    void hold(Vec2 at) { pointer->pressed = false, pointer->held = true, pointer->mouse = at; }
    // `released` stays true until press() or idle() clears it, so stepping twice after this shows
    // the release twice.
    void release() { pointer->pressed = pointer->held = false, pointer->released = true; }
    void idle() { *pointer = FakePointer{}; }
    std::uint64_t sum() const { return card->RenderTexture()->sum(); }
    void thresholds(ScratchMode mode, std::uint8_t notYet, std::uint8_t done);
};

// The arguments are copied first, so each is evaluated once, and the do/while wrapper makes the
// macro a single statement.
#define EXPECT_VEC2_NEAR(a, b)                \
    do {                                      \
        const Vec2 a_ = (a), b_ = (b);        \
        EXPECT_NEAR(a_.x, b_.x, 1e-3f) << #a; \
        EXPECT_NEAR(a_.y, b_.y, 1e-3f) << #a; \
    } while (0)

// The mask has to be one shared object: the sprite's material, the progress material and the card
// must all point to it, or drawing, display and progress would drift apart.
TEST_F(ScratchScene, SetUpWiresMaterialsCarrierCameraAndSizes) {
    build();
    ASSERT_TRUE(card->started());
    EXPECT_EQ(card->MainCamera.get(), camera);
    EXPECT_EQ(card->Surface.get(), spriteCard);
    EXPECT_EQ(card->imageSize(), (Vec2{64, 64}));
    EXPECT_NEAR(card->boundsSize().x, 0.64f, 1e-6f);
    EXPECT_EQ(card->RenderTexture()->width(), 64);
    auto* sprite = spriteCard->get<ScratchSprite>();
    EXPECT_EQ(sprite->sprite, "surface");
    ASSERT_TRUE(sprite->material);
    EXPECT_EQ(sprite->material->maskTex.get(), card->RenderTexture());
    EXPECT_EQ(card->Progress->mainTex.get(), card->RenderTexture());
    EXPECT_EQ(card->Eraser, manager->eraserMaterial);
    EXPECT_EQ(card->renderer()->surfacePicture, "surface");
    card->ScratchHole({10, 10});
    // The 4 x 4 brush is centred on the hole, so it touches 8 to 12 on both axes.
    EXPECT_EQ(card->renderer()->takeDirty(), (MaskRect{8, 8, 12, 12}));
    EXPECT_EQ(card->GetScratchPosition({960, 540}), (Vec2{32, 32}));
    // Ten pixels left of the centre and twenty above it: 32 - 10 = 22 and 32 + 20 = 52.
    EXPECT_VEC2_NEAR(card->GetScratchPosition({950, 560}), (Vec2{22, 52}));

    card->setMode(ScratchMode::Restore);
    // The mode is carried by the eraser material's blend operation, so switching back to Erase has
    // to restore the earlier value.
    EXPECT_EQ(card->Eraser->blendOpValue, 2);
    card->setMode(ScratchMode::Erase);
    EXPECT_EQ(card->Eraser->blendOpValue, 0);

    // The tool tip's local position offsets every mapped position.
    auto& tip = w.createObject("Tip");
    tip.transform().setLocalPosition({3, -2, 0});
    card->DragPoint = &tip;
    EXPECT_VEC2_NEAR(card->GetScratchPosition({960, 540}), (Vec2{35, 30}));
}

TEST_F(ScratchScene, CanvasCarrierInAnOverlayCanvasMapsScreenPixelsThroughItsRectangle) {
    eng::GameObject* imageCard = nullptr;
    build([&] {
        auto& canvas = w.createObject("Overlay");
        canvas.add<eng::Canvas>().renderMode = eng::RenderMode::ScreenSpaceOverlay;
        imageCard = &w.createObject("ImageCard", &canvas);
        // The rectangle is 200 x 100 around (500, 300), so its lower left corner is at (400, 250)
        // and screen point (410, 260) lies at (10, 10) inside it.
        imageCard->transform().setSizeDelta({200, 100});
        imageCard->transform().setPosition({500, 300, 0});
        imageCard->add<eng::Picture>();
        manager->RenderType = ScratchCardRenderType::CanvasRenderer;
        manager->ImageCard = imageCard;
    });
    // Only the chosen carrier stays active; the sprite is switched off when the canvas image is
    // used.
    EXPECT_FALSE(spriteCard->activeSelf());
    EXPECT_EQ(card->Surface.get(), imageCard);
    EXPECT_TRUE(card->inOverlayCanvas());
    EXPECT_EQ(imageCard->get<eng::Picture>()->sprite, "surface");
    ASSERT_NE(imageCard->get<ScratchImageMaterial>(), nullptr);
    EXPECT_EQ(imageCard->get<ScratchImageMaterial>()->material->maskTex.get(),
              card->RenderTexture());
    // Image size and mask follow the rectangle here, not the 64 x 64 picture.
    EXPECT_EQ(card->imageSize(), (Vec2{200, 100}));
    EXPECT_EQ(card->RenderTexture()->width(), 200);
    EXPECT_VEC2_NEAR(card->GetScratchPosition({500, 300}), (Vec2{100, 50}));
    EXPECT_VEC2_NEAR(card->GetScratchPosition({410, 260}), (Vec2{10, 10}));
}

TEST_F(ScratchScene, CutOffProgressCountsOnlyTheOpaqueHalf) {
    AlphaImage half = AlphaImage::filled(64, 64, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) half.set(x, y, 40);  // alpha 0.16 < 0.33
    w.system<ScratchImages>().add("surface", half);
    build([&] { manager->ScratchSurfaceSpriteHasAlpha = true; });
    // Only the right half, 32 columns of 64 texels, passes the cut-off and counts towards
    // progress.
    EXPECT_EQ(card->RenderTexture()->countedTexels(), 32u * 64);
    // The brush reaches from x = 6 to 10, well inside the left half that is not counted.
    card->ScratchHole({8, 32});  // on the transparent half: no progress
    EXPECT_EQ(card->RenderTexture()->progressByte(), 0);
    card->FillInstantly();
    EXPECT_EQ(card->RenderTexture()->progressByte(), 255);
}

TEST_F(ScratchScene, SetUpAndStartFailuresAreLogged) {
    build([&] { manager->Card = nullptr; });
    EXPECT_TRUE(w.log().contains("ScratchCard is null!"));
    // A second world is used because the missing carrier has to be tested on a card without a
    // manager to wire it.
    eng::World w2;
    w2.beginBuild();
    auto& root = w2.createObject("Plain");
    auto& c = root.add<ScratchCard>();
    c.Surface = &w2.createObject("NotACarrier", &root);
    w2.endBuild();
    w2.step();
    EXPECT_FALSE(c.started());
    EXPECT_TRUE(
        w2.log().contains("ScratchCard: neither a renderer nor a rectangle component was found on "
                          "Plain/NotACarrier"));
}

TEST_F(ScratchScene, HoldingStillStampsOneHoleAtTheLastMappedPositionEachFrame) {
    build();
    press({960, 540});
    w.step();
    EXPECT_EQ(sum(), 16u * 10);  // the first sample: one hole
    EXPECT_TRUE(card->IsScratched());
    EXPECT_EQ(card->input()->startPosition(0), card->input()->endPosition(0));
    hold({960, 540});
    w.step();  // the second sample at the same place: a zero-length pair, one more hole
    EXPECT_EQ(sum(), 2u * 16 * 10);
    // Texel (31, 31) lies under the brush in both frames, so it holds 10 + 10.
    EXPECT_EQ(card->RenderTexture()->at(31, 31), 20);
    release();
    w.step();
    EXPECT_FALSE(card->IsScratching());
    EXPECT_FALSE(card->IsScratched());
    // The frame of the release adds no hole.
    EXPECT_EQ(sum(), 2u * 16 * 10);
}

TEST_F(ScratchScene, ASegmentShorterThanTheQualityStampsNothing) {
    // At low quality 64 image units become 16 texels, four units to each. The same value, 4, is
    // the shortest segment that is stamped.
    build([&] { card->RenderTextureQuality = Quality::Low; });  // a 16 x 16 mask
    press({960, 540});
    w.step();
    const auto afterHole = sum();
    EXPECT_GT(afterHole, 0u);
    hold({963, 540});  // 3 image units: below the quality value 4
    w.step();
    EXPECT_EQ(sum(), afterHole);
    EXPECT_FALSE(card->IsScratched());
    // The third sample is paired with the first, not the second, because the stored positions
    // alternate; StoredPairsAlternateWithinAPress shows the pattern.
    hold({968, 540});  // third sample: 968 -> 960, 8 units: two stamps
    w.step();
    EXPECT_TRUE(card->IsScratched());
    EXPECT_GT(sum(), afterHole);
}

TEST_F(ScratchScene, InputOffWhileScratchingKeepsRestampingThatSlot) {
    build();
    press({960, 540});
    w.step();
    // With input off the slot is not sampled, so it still counts as scratching and its last pair
    // is stamped again in every frame.
    card->InputEnabled = false;
    release();  // the release is never sampled
    for (int i = 2; i <= 5; ++i) {
        w.step();
        EXPECT_TRUE(card->IsScratching());
        // Each frame adds one more hole of 160, so the sum goes from 320 in the second frame to
        // 800 in the fifth.
        EXPECT_EQ(sum(), i * 16u * 10);
    }
    card->InputEnabled = true;
    press({1000, 540});  // a new press starts the slot over with a single hole there
    w.step();
    // 1000 is 40 pixels right of the centre, so x is 32 + 40 = 72. That lies outside the 64-unit
    // image: positions are not clamped.
    EXPECT_VEC2_NEAR(card->input()->startPosition(0), (Vec2{72, 32}));
    EXPECT_EQ(card->input()->endPosition(0), card->input()->startPosition(0));
    release();
    w.step();
    EXPECT_FALSE(card->IsScratching());
}

TEST_F(ScratchScene, AResetRequestWhileInputIsOffIsDropped) {
    build();
    press({960, 540});
    w.step();
    card->InputEnabled = false;
    card->canReset = true;
    w.step();
    // The request is cleared even though it was not carried out, so it cannot take effect later
    // when input comes back.
    EXPECT_FALSE(card->canReset);
    EXPECT_FALSE(w.log().contains("isReset"));
    card->InputEnabled = true;
    hold({970, 540});
    w.step();
    EXPECT_FALSE(w.log().contains("isReset"));
    // With input on and the pointer idle, the same request is honoured: it is logged and the
    // stored pair goes back to zero.
    card->canReset = true;
    idle();
    w.step();
    EXPECT_TRUE(w.log().contains("isReset"));
    EXPECT_EQ(card->input()->startPosition(0), (Vec2{}));
    EXPECT_EQ(card->input()->endPosition(0), (Vec2{}));
}

TEST_F(ScratchScene, PerspectiveMappingAndRaysThatMissTheSurface) {
    build([&] { camera->orthographic = false; });
    // Perspective: the sprite's local bounds; the screen centre hits the surface centre.
    EXPECT_NEAR(card->boundsSize().x, 0.64f, 1e-6f);
    const Vec2 centre = card->GetScratchPosition({960, 540});
    EXPECT_NEAR(centre.x, 32, 1e-3f);
    EXPECT_NEAR(centre.y, 32, 1e-3f);
    struct Case {
        // Each of these rays has no usable hit. Dividing by a tiny or zero slope would give huge
        // or undefined positions, so the mapping falls back to the zero vector. A ray starting on
        // the plane, at distance 0, counts as a miss too.
        eng::Ray ray;
        const char* what;
    } misses[] = {{{{0, 0, -10}, {1, 0, 0}}, "parallel"},
                  {{{0, 0, -10}, {0.6f, 0.8f, 1e-8f}}, "parallel within tolerance"},
                  {{{0, 0, -10}, {0, 0, -1}}, "surface behind the camera"},
                  {{{0, 0, 0}, {0, 0, 1}}, "on the plane"},
                  {{{0, 0, -10}, {NAN, 0, 1}}, "not a number"}};
    for (const auto& c : misses)
        EXPECT_EQ(card->GetScratchPositionFromRay(c.ray), (Vec2{})) << c.what;
    // DragPoint does not apply on this path.
    auto& tip = w.createObject("Tip");
    tip.transform().setLocalPosition({3, -2, 0});
    card->DragPoint = &tip;
    // With the tip's offset applied this would be 35.
    EXPECT_NEAR(card->GetScratchPosition({960, 540}).x, 32, 1e-3f);
}

TEST_F(ScratchScene, ZeroSizedSurfacesMapAndReportDefinedValues) {
    // A picture without texels makes image size and texel count zero, both of which are natural
    // divisors in the mapping and the progress.
    w.system<ScratchImages>().add("empty", ScratchImage{{0, 0}, {}});
    build([&] { manager->ScratchSurfaceSprite = "empty"; });
    ASSERT_TRUE(card->started());
    EXPECT_EQ(card->RenderTexture()->texelCount(), 0u);
    EXPECT_EQ(card->GetScratchPosition({960, 540}), (Vec2{}));
    // Stamping and filling must also get through a mask that has no texels, and progress must come
    // out as 0, not as a division by zero.
    press({960, 540});
    w.step();
    card->FillInstantly();
    w.step();
    EXPECT_EQ(progress->GetProgress(), 0.0f);
    // The carrier now has no extent in the world either, so dividing by its size has to be avoided
    // as well.
    spriteCard->transform().setLocalScale({0, 0, 1});  // a zero world scale
    EXPECT_EQ(card->GetScratchPosition({100, 100}), (Vec2{}));
}

TEST_F(ScratchScene, TouchesFillTheirOwnSlotsAndWinOverTheMouse) {
    build();
    pointer->touchOn = true;
    pointer->held = true;
    pointer->mouse = {100, 100};
    // A finger uses the slot one above its id: 0 goes to slot 1 and 8 to slot 9, the last one.
    // Slot 0 is the mouse's, and it stays unused here although the mouse is held.
    pointer->touches = {{0, {960, 540}, ScratchTouchPhase::Began},
                        {8, {970, 540}, ScratchTouchPhase::Began},
                        {9, {980, 540}, ScratchTouchPhase::Began}};
    w.step();
    pointer->touches = {{0, {960, 540}, ScratchTouchPhase::Stationary},
                        {8, {970, 540}, ScratchTouchPhase::Moved},
                        {9, {980, 540}, ScratchTouchPhase::Moved}};
    w.step();
    // While touches are in use the held mouse is not sampled at all.
    EXPECT_FALSE(card->input()->isScratching(0));
    // A finger that rests in place goes on scratching, just like one that moves.
    EXPECT_TRUE(card->input()->isScratching(1));
    EXPECT_TRUE(card->input()->isScratching(9));
    EXPECT_VEC2_NEAR(card->input()->startPosition(9), (Vec2{42, 32}));
    EXPECT_EQ(card->input()->startPosition(0), (Vec2{}));  // finger 9 (slot 10) is ignored
    // Ended and Canceled both free their slot. Finger 9 needs no ending, as it never had one.
    pointer->touches = {{0, {960, 540}, ScratchTouchPhase::Ended},
                        {8, {970, 540}, ScratchTouchPhase::Canceled}};
    w.step();
    EXPECT_FALSE(card->IsScratching());
}

TEST(ScratchCardInput, StoredPairsAlternateWithinAPress) {
    ScratchCardInput in;
    // The mapping returns its input, so the stored pairs can be compared with the raw samples.
    in.OnScratch = [](Vec2 p) { return p; };
    const Vec2 s[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // The first sample fills both ends. After that, an odd index pairs the latest even sample with
    // the new one, while an even index puts the new sample at the start and the previous even one
    // at the end. So sample 2 gives {s[2], s[0]} and skips s[1].
    const std::pair<Vec2, Vec2> expected[] = {
        {s[0], s[0]}, {s[0], s[1]}, {s[2], s[0]}, {s[2], s[3]}, {s[4], s[2]}};
    for (int i = 0; i < 5; ++i) {
        in.Sample(0, s[i]);
        EXPECT_EQ(in.startPosition(0), expected[i].first) << i;
        EXPECT_EQ(in.endPosition(0), expected[i].second) << i;
    }
    // Valid slots run from 0 to 9. A sample for any other is dropped and must not move the erase
    // position either.
    in.Sample(10, {9, 9});  // no such slot
    in.Sample(-1, {9, 9});
    EXPECT_EQ(in.erasePosition(), s[4]);
}

// --- progress and the watcher

TEST_F(ScratchScene, ProgressIsReportedOnlyWhenSomethingWasDrawnUntilTheKitCompletes) {
    build();
    std::vector<float> reports, completions;
    // The listener's card takes no part in scratching; it only serves as the component to which
    // the subscriptions are tied.
    auto& listener = w.createObject("Listener").add<ScratchCard>();
    progress->OnProgress.subscribe(listener, [&](float p) { reports.push_back(p); });
    progress->OnCompleted.subscribe(listener, [&](float p) { completions.push_back(p); });
    w.step();
    EXPECT_TRUE(reports.empty());
    card->renderer()->FillRenderTextureWithColor(128);
    w.step();
    ASSERT_EQ(reports.size(), 1u);
    // A mask filled evenly with 128 has the average 128, which is reported as a share of 255,
    // about 0.502.
    EXPECT_FLOAT_EQ(reports[0], 128 / 255.0f);
    w.step();
    EXPECT_EQ(reports.size(), 1u);
    // Filling gives the second report, at 1.0, together with the completion.
    card->FillInstantly();
    w.step();
    EXPECT_EQ(completions, (std::vector<float>{1.0f}));
    card->ClearInstantly();
    w.step();
    EXPECT_EQ(reports.size(), 2u);        // completed: no more reports
    card->setMode(ScratchMode::Restore);  // a mode change reports again
    card->ClearInstantly();
    w.step();
    EXPECT_EQ(reports.size(), 3u);
    // In Restore mode the finished state is an empty mask, so the second completion carries 0
    // instead of 1.
    EXPECT_EQ(completions, (std::vector<float>{1.0f, 0.0f}));
}

// Runs a whole round for one mode: `notYet` must leave the watcher waiting and `done` must
// complete it. The two values are neighbouring bytes, so they pin the threshold as closely as the
// mask can express it.
void ScratchScene::thresholds(ScratchMode mode, std::uint8_t notYet, std::uint8_t done) {
    build([&] { watcher->SelectMode = mode; }, true);
    w.steps(2);  // the starting state a moment after start: the first report, ignored
    EXPECT_FALSE(watcher->isfirst);
    EXPECT_EQ(card->Mode(), mode);
    EXPECT_EQ(card->RenderTexture()->progressByte(), mode == ScratchMode::Erase ? 0 : 255);
    // Every texel gets the same value, so the progress byte equals that value exactly.
    card->renderer()->FillRenderTextureWithColor(notYet);
    w.step();
    EXPECT_FALSE(watcher->completed());
    card->renderer()->FillRenderTextureWithColor(done);
    w.step();
    EXPECT_TRUE(watcher->completed());
    // Snapped to the end state.
    EXPECT_EQ(card->RenderTexture()->progressByte(), mode == ScratchMode::Erase ? 255 : 0);
    // Later reports change nothing, however long the rubbing goes on.
    card->renderer()->FillRenderTextureWithColor(100);
    // After completion the progress stops reporting by itself, as the previous test shows. It is
    // reset so that a further report can reach the watcher, which must then leave the mask at 100
    // and not snap it again.
    progress->ResetProgress();
    w.step();
    EXPECT_EQ(card->RenderTexture()->progressByte(), 100);
}

TEST_F(ScratchScene, EraseCompletesAtExactlyProgressEndValue) {
    thresholds(ScratchMode::Erase, 249, 250);  // 249/255 < 0.98 <= 250/255
}

TEST_F(ScratchScene, RestoreCompletesAtExactlyProgressEndValue2) {
    thresholds(ScratchMode::Restore, 13, 12);  // 12/255 <= 0.05 < 13/255
}

TEST_F(ScratchScene, TheFirstReportNeverCompletesWhateverItsValue) {
    build([&] { watcher->SelectMode = ScratchMode::Erase; }, true);
    // The build has already taken a step, so the flag is set by hand to make sure the next report
    // counts as the first.
    watcher->isfirst = true;
    watcher->OnEraseProgress(1.0f);
    EXPECT_FALSE(watcher->completed());
    // The same value that was ignored a moment ago now completes, so only the order of the reports
    // made the difference.
    watcher->OnEraseProgress(1.0f);
    EXPECT_TRUE(watcher->completed());
}

}  // namespace

namespace {

TEST_F(ScratchScene, ResetAndCopiesRebindTheMaskToTheMaterials) {
    build([&] { manager->Mode = ScratchMode::Restore; });
    card->FillInstantly();
    // Kept only for comparing addresses; the old mask may be gone after the reset, so this must
    // not be dereferenced.
    const ScratchMask* before = card->RenderTexture();
    manager->ResetScratchCard();
    EXPECT_NE(card->RenderTexture(), before);
    EXPECT_EQ(card->RenderTexture()->sum(), 0u);
    // Both materials have to follow the new mask, or they would go on showing and measuring the
    // old one.
    EXPECT_EQ(card->ScratchSurface->maskTex.get(), card->RenderTexture());
    EXPECT_EQ(card->Progress->mainTex.get(), card->RenderTexture());

    card->ScratchHole({32, 32});
    const auto copy = card->GetScratchTexture();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->sum(), card->RenderTexture()->sum());

    // The 2 x 1 picture is stretched over the 64 x 64 mask, each of its texels covering 32
    // columns: x = 0 reads the left one and x = 40 the right one. Half of the mask at 255 averages
    // 127.5, which is rounded up to 128.
    AlphaImage half = AlphaImage::filled(2, 1, 0);
    half.set(1, 0, 255);  // right half erased
    card->SetScratchTexture(half);
    EXPECT_TRUE(w.log().contains("ScratchCard: manager mode Restore"));
    EXPECT_EQ(card->RenderTexture()->at(0, 10), 0);
    EXPECT_EQ(card->RenderTexture()->at(40, 10), 255);
    EXPECT_EQ(card->RenderTexture()->progressByte(), 128);
}

TEST(MeshGenerator, StampQuadsAndTheMappingTriangle) {
    Mesh m;
    // The arguments are left, bottom, width and height. The first vertex is the upper left corner,
    // at y = 0.5 + 0.25 = 0.75.
    MeshGenerator::AppendStamp(m, 0.25f, 0.5f, 0.5f, 0.25f);
    MeshGenerator::AppendStamp(m, 0, 0, 1, 1);
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.vertices[0], (eng::Vec3{0.25f, 0.75f, 0}));
    EXPECT_EQ(m.uv[0], (Vec2{0, 1}));
    EXPECT_EQ(m.uv[2], (Vec2{1, 0}));
    // The second quad's indices are shifted by the four vertices already in the mesh, so several
    // stamps can share one mesh.
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // The quad is centred on the origin, so a size of 2 x 4 puts its corner at half of that, (1,
    // 2).
    EXPECT_EQ(MeshGenerator::GenerateQuad({2, 4}).vertices[2], (eng::Vec3{1, 2, 0}));

    // The corners span x from -2 to 2 and y from -1 to 1, so u is (x + 2) / 4 and v is (y + 1) /
    // 2. The point (1, -0.5) gives 3 / 4 and 0.5 / 2.
    const Triangle t({-2, -1}, {-2, 1}, {2, 1}, {0, 0}, {0, 1}, {1, 1});
    const auto uv = t.GetUV({1, -0.5f});  // beyond the triangle's edge: extended
    ASSERT_TRUE(uv);
    EXPECT_NEAR(uv->x, 0.75f, 1e-6f);
    EXPECT_NEAR(uv->y, 0.25f, 1e-6f);
    // Three equal corners enclose no area, so no mapping exists and the result is empty.
    EXPECT_FALSE(Triangle({0, 0}, {0, 0}, {0, 0}, {}, {}, {}).GetUV({1, 1}));
}

}  // namespace
