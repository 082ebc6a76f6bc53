// Small UI scenes for pointer tests: an overlay canvas laid out for a 1920x1080 screen
// (scale factor 1, so screen pixels are reference pixels and the canvas centre is at
// (960, 540)), pictures placed by anchored position, and a recorder of pointer events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"

namespace uitest {

using Journal = std::vector<std::string>;

// Writes "<name> down", "<name> begin", "<name> drag dx,dy", "<name> up", "<name> click",
// "<name> end" for every pointer event it receives.
class Recorder : public eng::Component {
  public:
    ENG_COMPONENT(Recorder)
    Recorder(std::shared_ptr<Journal> j, std::string name)
        : j_(std::move(j)), name_(std::move(name)) {}
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const eng::PointerEventData&) override { put("down"); }
    void OnPointerUp(const eng::PointerEventData&) override { put("up"); }
    void OnPointerClick(const eng::PointerEventData&) override { put("click"); }
    void OnBeginDrag(const eng::PointerEventData&) override { put("begin"); }
    void OnDrag(const eng::PointerEventData& e) override {
        put("drag " + fmt(e.delta.x) + "," + fmt(e.delta.y));
    }
    void OnEndDrag(const eng::PointerEventData&) override { put("end"); }

  private:
    static std::string fmt(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    void put(const std::string& what) { j_->push_back(name_ + " " + what); }
    std::shared_ptr<Journal> j_;
    std::string name_;
};

struct UiScene {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    eng::World world;
    eng::InputSystem& input = world.system<eng::InputSystem>();
    eng::ScriptedInput finger{world};
    eng::GameObject& canvasObject = world.createObject("Canvas");
    eng::Canvas& canvas = canvasObject.add<eng::Canvas>();

    UiScene() {
        canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
        eng::layoutCanvases(world, input.screenSize());
    }

    // A picture of `size` at anchored position `at` (reference pixels from its parent's centre).
    eng::GameObject& picture(const std::string& name, eng::Vec2 at, eng::Vec2 size = {200, 200},
                             eng::GameObject* parent = nullptr) {
        eng::GameObject& o = world.createObject(name, parent ? parent : &canvasObject);
        o.transform().setSizeDelta(size);
        o.transform().setAnchoredPosition(at);
        o.add<eng::Picture>();
        return o;
    }
    Recorder& record(eng::GameObject& o, const std::string& name) {
        return o.add<Recorder>(journal, name);
    }
    // Screen point of an anchored position on the 1920x1080 overlay.
    static eng::Vec2 screen(eng::Vec2 anchored) { return {960 + anchored.x, 540 + anchored.y}; }
    Journal take() {
        Journal j = *journal;
        journal->clear();
        return j;
    }
};

}  // namespace uitest
