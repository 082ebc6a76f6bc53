// The rewarded skip of the four long tasks (twig removal, dandruff removal, pimple
// squeezing, pimple lasering), for both kinds of customer.
//
// The skip button calls SkipCurrentTool, which asks the ad manager for a rewarded ad; once
// the reward is earned, OnSkipRewarded sets `isSkip` (so this completion starts no ad break)
// and finishes the task in progress:
//
//   task               what the reward does
//   Twing_Leaf_Clean   the twigs left and every loaded copy vanish, the tweezers fly away
//                      and vanish, the bin slides out ("Out"), the next task starts
//   Dandruff_Removing  the dandruff bin slides out; the bin script's Dandruff_Panel_Off(1)
//                      closes the panel and starts the next task 1.06 s later
//   Pimple_Exit        every pimple shows its cleaned look (child 2 to full alpha in 0.1 s,
//                      children 0, 1, 3, 4 hidden, area off), hints and squeezer vanish,
//                      the count goes back to 0, the next task starts
//   Pimple_Removing    the pimples and the laser vanish, the next task starts
//   any other          nothing more
//
// A reward that arrives while the task's own completion is already under way (the bin's
// closing delay, the laser's last burn) does not finish the task twice: every late
// completion carries its task and is dropped once select_Task has moved on
// (pending_completion.h), and the pimples' pending squeeze and wipe routines stop.
//
// The managers forward their `SkipCurrentTool()` and their reward callback here.
#pragma once

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

void SkipCurrentTool(Customer_Manager& manager);
void SkipCurrentTool(Girl_Customer_Manager& manager);

void OnSkipRewarded(Customer_Manager& manager);
void OnSkipRewarded(Girl_Customer_Manager& manager);

}  // namespace game
