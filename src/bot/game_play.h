// The bot through the whole game from launch, as a player would, with the scripted finger
// only: on the consent screen it gives the answer asked for when the form shows (accepting
// by default), waits out the splash, presses play on the menu, and on the level map presses
// the cards in card order, playing each level through its treatment, makeover and photo
// (playLevel, playPhoto) and leaving it with the reveal's leave button, until every level
// has been played and the map shows four open cards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bot/bot.h"

namespace eng {
class World;
}

namespace bot {

struct GameOptions {
    BotOptions level;           // how each level is played (and how a frame is run)
    bool acceptConsent = true;  // the answer given on the consent form
    double screenSeconds = 60;  // game time a screen may take before the bot gives up
    // Called as each level ends (its name, the level's report).
    std::function<void(const std::string&, const BotReport&)> onLevel;
};

struct GameReport {
    bool ok = false;
    std::string problem;              // why the bot stopped
    std::vector<std::string> scenes;  // the scenes in the order they opened
    std::vector<std::string> levels;  // the levels played
    std::vector<std::string> endFaults;
};

// Plays the world's game from the scene it shows (the consent screen at launch).
GameReport playGame(eng::World& world, const GameOptions& options = {});

}  // namespace bot
