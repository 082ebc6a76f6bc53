// What each index of the sound manager's clip lists means; callers pass these.
#pragma once

namespace game::sound {

// One-shot clips (SoundManager::PlaySingleSound).
constexpr int kBinDrop = 0;        // an item lands in a dustbin; a web has faded; menu buttons
constexpr int kButton = 1;         // buttons, menu navigation, the next buttons
constexpr int kTwigGarbage = 3;    // bound by the scene to the tweezers script
constexpr int kBottlePush = 4;     // a dispensing bottle presses out a drop
constexpr int kShampoo = 5;        // bound by the scene to the hand animation
constexpr int kMakeoverTap = 6;    // a makeover choice is tapped
constexpr int kPimpleInsect = 7;   // bound by the scene to the pimple script
constexpr int kPimpleLaser = 8;    // bound by the scene to the pimple script
constexpr int kRashCream = 9;      // the rash-cream tube has finished its tilt
constexpr int kTaskComplete = 10;  // a treatment task is finished
constexpr int kPraiseFirst = 12;   // praise after a choice: drawn from 12 to 18 inclusive
constexpr int kPraiseLast = 18;
constexpr int kPanelTwo = 20;       // the item list moves on to panel 2
constexpr int kPanelFive = 21;      // the item list moves from panel 4 to panel 5
constexpr int kRevealCheer = 22;    // before/after reveal, three times
constexpr int kRevealNewLook = 23;  // before/after reveal: the new look, with confetti
constexpr int kSteamer = 24;        // the girl's steamer starts
constexpr int kShutter = 25;        // the photo is taken

// Tool clips (SoundManager::PlayToolSound).
constexpr int kToolWebCleaner = 0;
constexpr int kToolShower = 1;
constexpr int kToolTowel = 2;  // towel and cotton
constexpr int kToolHairDryer = 3;
constexpr int kToolComb = 4;   // comb and cream brush
constexpr int kToolSpray = 5;  // shaving cream and mask sprays
constexpr int kToolTrimmer = 6;
constexpr int kToolScissors = 7;
constexpr int kToolRazor = 8;
constexpr int kToolSteamer = 9;

}  // namespace game::sound
