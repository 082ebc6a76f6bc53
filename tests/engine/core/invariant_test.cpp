// The engine's invariant checks: on in debug and sanitizer builds, gone in release builds.
#include "engine/core/invariant.h"

#include <gtest/gtest.h>

namespace {

#if ENG_INVARIANT_CHECKS

TEST(Invariant, ABrokenOneStopsTheProgramNamingTheFileLineAndExpression) {
    int calls = 0;
    ENG_ASSERT(++calls == 1);  // a kept one goes by (and is evaluated once)
    EXPECT_EQ(calls, 1);
    EXPECT_DEATH(ENG_ASSERT(calls == 2),
                 "invariant_test\\.cpp:[0-9]+: engine invariant broken: calls == 2");
}

#else

TEST(Invariant, ReleaseBuildsDoNotEvenEvaluateTheExpression) {
    int calls = 0;
    ENG_ASSERT(++calls == 5);
    EXPECT_EQ(calls, 0);
}

#endif

}  // namespace
