// One side's view of a contact between two trigger areas.
//
// A component receives it in OnTriggerEnter2D and OnTriggerExit2D. `other` is the area it
// touches (or touched), `gameObject` that area's object (its name, tag and components), and
// `own` the area of the receiving object that takes part in the contact.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace eng {

class TriggerArea;

struct Contact {
    TriggerArea& other;
    GameObject& gameObject;
    TriggerArea& own;

    const std::string& name() const { return gameObject.name(); }
    const std::string& tag() const { return gameObject.tag(); }
    bool compareTag(std::string_view t) const { return gameObject.compareTag(t); }
    template <class T>
    T* get() const {
        return gameObject.get<T>();
    }
};

}  // namespace eng
