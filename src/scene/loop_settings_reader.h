#pragma once
// The sections of game.json that tune the game loop round the levels (flow, rewards,
// windows, stars, slot, praise, sounds, fireworks, themes, vibration; game_settings.h
// lists them with their defaults), read into `settings` with the level loader's rules:
// each field optional, unknown and repeated ones refused, and a value the game cannot
// run with (a rule's N below 1, an animation of no length, an empty list it draws
// from at random, a clip or theme the art does not have) an error naming the field.
#include "scene/data_reader.h"
#include "scene/game_settings.h"

namespace haulhold {

void ReadLoopSettings(const data::Fields& root, GameSettings& settings);

}  // namespace haulhold
