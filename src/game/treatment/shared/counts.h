// The counts and the ad-break wait that both treatments have, for the managers' own
// constants and the shared steps.
#pragma once

namespace game::treatment {

inline constexpr int kHairDrops = 10;
inline constexpr int kMaskPatches = 2;
inline constexpr int kLastPimpleCleaned = 7;  // the eighth cleaning (counted from 0)
inline constexpr double kAdBreakWaitBoy = 1.5;

}  // namespace game::treatment
