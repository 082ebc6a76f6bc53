// The salon's tools as drawn, the same for every customer (sizes and tips from the art
// notes).
#pragma once

#include <string>
#include <utility>

#include "scenes/scene_kit.h"

namespace scenes {

inline ToolPiece tweezersPiece(std::string name) {
    return {std::move(name), "Twizzer", "", {320, 120}, {14, 60}, 0.72f, {60, 60}};
}
inline const ToolPiece kWebCleaner{"WebCleaner", "Untagged", "tools/web_cleaner", {220, 380},
                                   {110, 95},    0.7f,       {120, 120}};
inline const ToolPiece kShampoo{
    "Shampoo_Bottel", "Untagged", "tools/shampoo_bottle", {200, 340}, {150, 30}, 0.7f, {50, 50}};
inline const ToolPiece kAntilice{
    "AntiLice_Bottel", "Untagged", "tools/antilice_bottle", {200, 340}, {150, 30}, 0.7f, {50, 50}};
inline const ToolPiece kShower{"Shower",   "Untagged", "tools/shower", {300, 300},
                               {110, 280}, 0.75f,      {300, 220}};
inline const ToolPiece kTowel{"Towel",    "Untagged", "tools/towel", {300, 240},
                              {150, 120}, 0.7f,       {240, 180}};
inline const ToolPiece kDryer{"Hair_Dryer", "Untagged", "tools/hair_dryer", {340, 300},
                              {20, 120},    0.65f,      {180, 160}};
inline const ToolPiece kComb{"Comb",     "Untagged", "tools/comb", {320, 140},
                             {160, 100}, 0.75f,      {260, 60}};
inline const ToolPiece kSqueezer{"PimpleRemover", "PimpleRemover", "", {120, 340}, {60, 30}, 0.7f,
                                 {40, 40}};
inline const ToolPiece kLaser{"Laser", "Laser", "", {100, 340}, {50, 10}, 0.7f, {40, 40}};
inline const ToolPiece kCotton{"Cotton", "Cotton", "tools/cotton_pad", {160, 160},
                               {80, 80}, 0.8f,     {110, 110}};
inline const ToolPiece kSpray{"Spray", "Untagged", "tools/spray_bottle", {220, 340}, {206, 52},
                              0.7f,    {60, 60}};

// The same tool, its one contact area a box its scripts switch.
inline ToolPiece withBoxArea(ToolPiece piece) {
    piece.boxArea = true;
    return piece;
}

// The same tool, its drag enabled from the start.
inline ToolPiece withDrag(ToolPiece piece) {
    piece.dragEnabled = true;
    return piece;
}

}  // namespace scenes
