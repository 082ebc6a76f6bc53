// What the boy's and the girl's face and dandruff-button components do alike, for either
// manager (M: Customer_Manager or Girl_Customer_Manager).
#pragma once

namespace game {

// Happy for a while after each finished task (the manager's task moves on).
class HappyAfterTask {
  public:
    void start(int task) { lastTask_ = task; }
    // Whether the face is happy at `now`, `seconds` after the last task change.
    bool happy(int task, double now, float seconds) {
        if (task != lastTask_) {
            lastTask_ = task;
            happyUntil_ = now + seconds;
        }
        return now < happyUntil_;
    }

  private:
    int lastTask_ = -1;
    double happyUntil_ = -1;
};

// The dandruff button: the first time it shows, the hand over it starts blinking (the
// manager's HandAnim); once the close-up it opened has closed again, the button goes.
class DandruffButtonSteps {
  public:
    template <class M>
    void shown(M* m) {
        if (started_ || !m) return;
        started_ = true;
        m->HandAnim();
    }
    // Whether the button should go now.
    template <class M>
    bool done(const M* m) {
        if (!m || !m->dandruff_Panel) return false;
        if (m->dandruff_Panel->activeInHierarchy())
            panelSeen_ = true;
        else if (panelSeen_)
            return true;
        return false;
    }

  private:
    bool started_ = false;
    bool panelSeen_ = false;
};

}  // namespace game
