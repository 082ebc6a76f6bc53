// Checks of the engine's own invariants: what the engine's code keeps true by itself (a
// tween's slot points at its tween, an object is among its parent's children, the phases
// of a frame run in order), never what a scene may get wrong (a missing reference is logged
// and skipped at use, see the scene check).
//
//   ENG_ASSERT(slots_[slot].used);
//
// In debug builds and in the sanitizer build a broken invariant stops the program at once,
// printing the file, the line and the expression. In release builds the check is compiled
// out: the expression is not evaluated (so it must have no side effects), only checked by
// the compiler.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define ENG_INVARIANT_CHECKS 1
#else
#define ENG_INVARIANT_CHECKS 0
#endif

namespace eng {

[[noreturn]] inline void invariantBroken(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s\n", file, line, expression);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng

#if ENG_INVARIANT_CHECKS
#define ENG_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::eng::invariantBroken(#condition, __FILE__, __LINE__))
#else
#define ENG_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
