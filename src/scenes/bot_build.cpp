// The bot is built into the game library from here until the build globs src/bot too; then
// this file goes.
#include "bot/bot.cpp"  // NOLINT(bugprone-suspicious-include)
