/*
 * Fits root canvases to the screen and finds the camera that sees a canvas. layoutCanvases gathers
 * root canvases and cameras, gives the cameras the screen size, then has each canvas compute its
 * scale factor and, outside world-space mode, its rectangle and placement. Nested canvases look up
 * to the topmost canvas for their scale factor and camera, so a scale factor is as current as that
 * root's last layout.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/camera.h"

namespace eng {

int sortingLayerIndex(const std::string& name) {
    if (name == "Customer") return 1;
    if (name == "UI") return 2;
    if (name == "Drag") return 3;
    return 0;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->get<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (const Canvas* c = p->get<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // updateLayout skips nested canvases, so their own scaleFactor_ is not kept up and the root's
    // must be read.
    return root == this ? scaleFactor_ : root->scaleFactor_;
}

float Canvas::scaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite changes cancel: twice the width and half the height give 1
    // and -1, which at match 0.5 make 2^0 = 1.
    return std::exp2(lerp(logW, logH, match));
}

const Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.get();
        case RenderMode::WorldSpace:
            if (Camera* c = root->worldCamera.get()) return c;
            return mainCamera(world());
    }
    return nullptr;
}

void Canvas::updateLayout(Vec2 screen) {
    if (!isRootCanvas()) return;
    if (renderMode == RenderMode::WorldSpace) {
        scaleFactor_ = 1.0f;
        return;
    }
    scaleFactor_ = scaleFactorFor(screen, referenceResolution, matchWidthOrHeight);
    Transform& t = transform();
    t.setPivot({0.5f, 0.5f});
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The size is in reference pixels, and the scale set below enlarges it again: 3840x2160
    // against 1920x1080 gives factor 2 and a 1920x1080 rectangle.
    t.setSizeDelta(screen / scaleFactor_);
    const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (!cam) {
        t.setLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
        t.setLocalRotationZ(0);
        t.setLocalScale({scaleFactor_, scaleFactor_, 1});
        return;
    }
    // World height of the camera's view at the canvas plane, spread over the screen's pixels.
    float viewHeight = 2.0f * cam->orthographicSize;
    // A perspective view widens with distance, so its height has to be taken at planeDistance.
    if (!cam->orthographic)
        viewHeight = 2.0f * std::tan(cam->fieldOfView * 0.5f * kDegToRad) * planeDistance;
    const float perPixel = screen.y > 0 ? viewHeight / screen.y : 1.0f;
    const Vec3 eye = cam->transform().position();
    t.setPosition({eye.x, eye.y, eye.z + planeDistance});
    t.setRotationZ(cam->transform().rotationZ());
    // With the default camera and a 1920x1080 screen, 10.8 / 1080 gives 0.01 per pixel and the
    // factor is 1, so s is 0.01.
    const float s = perPixel * scaleFactor_;
    t.setLocalScale({s, s, s});
}

namespace {

void collectUnder(GameObject& o, std::vector<Canvas*>& canvases, std::vector<Camera*>& cameras) {
    for (const auto& comp : o.components())
        if (auto* cam = dynamic_cast<Camera*>(comp.get()); cam && !cam->isDestroyed())
            cameras.push_back(cam);
    if (Canvas* c = o.get<Canvas>()) {
        canvases.push_back(c);
        // Cameras on the canvas object itself were collected above, but those below it are not
        // visited.
        return;
    }
    for (GameObject* ch : o.children()) collectUnder(*ch, canvases, cameras);
}

}  // namespace

void collectRootCanvases(const World& world, std::vector<Canvas*>& canvases,
                         std::vector<Camera*>& cameras) {
    for (GameObject* r : world.roots()) collectUnder(*r, canvases, cameras);
}

void layoutCanvases(World& world, Vec2 screen) {
    std::vector<Canvas*> canvases;
    std::vector<Camera*> cameras;
    collectRootCanvases(world, canvases, cameras);
    for (Camera* cam : cameras) cam->screenSize = screen;
    for (Canvas* c : canvases) {
        // The camera of a canvas may sit elsewhere in the scene; keep it current too.
        if (Camera* cam = c->worldCamera.get()) cam->screenSize = screen;
        c->updateLayout(screen);
    }
}

}  // namespace eng
