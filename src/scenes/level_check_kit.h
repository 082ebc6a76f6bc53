// The checks the boy's and the girl's level checks share: the lists their tasks count on,
// the scripts on the items, the bins outside the dandruff panel. The managers name these
// fields alike: the checks that read a manager (M) or one of its records (Rec) take the
// boy's Customer_Manager and tool_Items or the girl's Girl_Customer_Manager and
// Girl_Tool_Items.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace scenes::checks {

// "'<object path>' <what>", the start of most check messages.
std::string about(const eng::GameObject& object, std::string_view what);

using Objects = std::vector<eng::Ref<eng::GameObject>>;

// Every entry carries tag `tag` (unless empty) and component T.
template <class T>
void everyOne(eng::SceneCheck& check, const std::string& field, const Objects& list,
              const std::string& tag, const char* component) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* o = list[i].get();
        if (!o) continue;
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!tag.empty() && o->tag() != tag) {
            std::string why = "is tagged \"";
            why += o->tag();
            why += "\", needs \"";
            why += tag;
            why += '"';
            check.fail(at, about(*o, why));
        }
        if (!o->template get<T>()) check.fail(at, about(*o, std::string("has no ") + component));
    }
}

// Whether `o` is `ancestor` or lies inside it.
bool inside(const eng::GameObject* o, const eng::GameObject* ancestor);

// A scratching tool knows the watcher of the surface it works on.
void scratchTool(eng::SceneCheck& check, const char* field, const eng::Ref<eng::GameObject>& tool);

// The dust layer (if set) is tagged "Dust" and carries DustClean.
void dustLayer(eng::SceneCheck& check, const eng::GameObject* dust);

// The twigs (record `field`) and the dandruff flakes, `n` of each, with their hints, loaded
// copies and upper arms, and the pick script on each item.
template <class M, class Rec>
void tweezerCounts(eng::SceneCheck& check, const M& m, const std::string& field, const Rec& twigs,
                   std::size_t n);
// Each loaded copy holds the item it carries.
template <class M>
void loadedCopies(eng::SceneCheck& check, const M& m);

// The cobwebs, `n` of them, each tagged "Web" with WebClean.
template <class Rec>
void webs(eng::SceneCheck& check, const Rec& webs, std::size_t n);

// The shampoo and the anti-lice drops, `n` of each, and the scripts on the two bottles.
template <class M>
void dispensers(eng::SceneCheck& check, const M& m, std::size_t n);

// The mask patches, the hair drops and the face drops, so many of each, and the lice.
template <class M>
void masksDropsAndLice(eng::SceneCheck& check, const M& m, std::size_t masks, std::size_t hairDrops,
                       std::size_t faceDrops);

// Each pimple with its pictures and PimpleRemove, and `hints` hints.
template <class Rec>
void pimples(eng::SceneCheck& check, const Rec& pimples, std::size_t hints);

// The move that sends the squeezer away after the last squeeze (to local x
// game::treatment::kSqueezerOutX in its parent) takes it off the screen's left edge wherever
// its panel stands: as built and at the end of each of its slides.
void squeezerSentOffScreen(eng::SceneCheck& check, const eng::GameObject* squeezer);

// The bins' scripts (Script, named `script`) run the tweezers' return and the end of their
// task: the dandruff bin must outlive the dandruff panel.
template <class Script, class M>
void bins(eng::SceneCheck& check, const M& m, const char* script);

}  // namespace scenes::checks
