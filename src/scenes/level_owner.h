// The manager a level's scripts report to: the boy's Customer_Manager or the girl's
// Girl_Customer_Manager (the other pointer stays empty).
#pragma once

namespace game {
class Customer_Manager;
class Girl_Customer_Manager;
}  // namespace game

namespace scenes {

struct Owner {
    game::Customer_Manager* cm = nullptr;
    game::Girl_Customer_Manager* gcm = nullptr;

    // Points a script at the level's manager through whichever of the fields `cm` and
    // `gcm` it has; returns the script.
    template <class C>
    C& operator()(C& script) const {
        if constexpr (requires { script.cm; }) script.cm = cm;
        if constexpr (requires { script.gcm; }) script.gcm = gcm;
        return script;
    }

    // Calls `f` with the level's manager.
    template <class F>
    void visit(F&& f) const {
        if (cm)
            f(*cm);
        else if (gcm)
            f(*gcm);
    }
};

}  // namespace scenes
