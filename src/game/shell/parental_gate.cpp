/*
 * Holds one question at a time. Ask stores the callback and the right index and shows the panel;
 * Answer and Close clear both and hide it. The stored callback doubles as the open flag, so a
 * press with nothing asked is ignored.
 */
#include "game/shell/parental_gate.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace game {

void ParentalGate::Ask(std::function<void()> then) {
    auto& random = world().random();
    const int a = random.range(11, 20);
    const int b = random.range(11, 20);
    const int sum = a + b;
    // Two wrong answers near the right one, so only the sum itself tells them apart.
    const int offsets[3] = {0, random.range(1, 4), -random.range(1, 4)};
    // The upper bound of range is left out, so this is a button index from 0 to 2.
    const int first = random.range(0, 3);
    right_ = first;
    then_ = std::move(then);
    if (auto* q = question.get())
        q->text = std::string("What is ")
                      .append(std::to_string(a))
                      .append(" + ")
                      .append(std::to_string(b))
                      .append("?");
    for (int i = 0; i < 3; ++i) {
        // Rotates the offsets so that 0 lands on button `first`. With sum 27, offsets {0, 2, -3}
        // and first 1, the buttons read 24, 27 and 29. The + 3 keeps the left side of % from going
        // negative.
        const int value = sum + offsets[(i - first + 3) % 3];
        if (auto* t = answers[static_cast<std::size_t>(i)].get()) t->text = std::to_string(value);
    }
    if (auto* p = panel.get()) {
        p->SetActive(true);
    } else {
        log().write("ParentalGate: panel is not set; nothing opens");
        then_ = nullptr;
        right_ = -1;
    }
}

void ParentalGate::Answer(int i) {
    if (!then_) return;
    // The callback is moved out and the state cleared before it runs, so it may call Ask again
    // without the new question being wiped.
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    const bool right = i == right_;
    right_ = -1;
    if (auto* p = panel.get()) p->SetActive(false);
    if (right)
        then();
    else
        log().write("ParentalGate: wrong answer; nothing opens");
}

void ParentalGate::Close() {
    then_ = nullptr;
    right_ = -1;
    if (auto* p = panel.get()) p->SetActive(false);
}

void ParentalGate::check(eng::SceneCheck& check) const {
    check.require("panel", panel);
    check.require("question", question);
    for (const auto& a : answers) check.require("answers", a);
}

}  // namespace game
