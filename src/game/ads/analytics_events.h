// The analytics service's start-up: as it starts, the component asks the service to check
// its dependencies. Available: `app` is set (nothing reads it); otherwise a debug line
// names the status. Events are sent whether or not the check has run or succeeded.
#pragma once

#include "engine/core/component.h"

namespace game {

class Analytics_Events : public eng::Component {
  public:
    ENG_COMPONENT(Analytics_Events)

    void Start() override;
    bool hasApp() const { return app; }

  private:
    bool app = false;  // the service's default app handle, once the check says available
};

}  // namespace game
