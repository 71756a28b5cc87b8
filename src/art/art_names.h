#pragma once
// The names by which the game's data files pick art: the sound clips and the colour
// themes the library makes (art_library.h, materials.h). Plain text only, so a reader
// of those files can check a name without making the art; a test keeps the lists and
// the art in step.
#include <string_view>

namespace haulhold {

inline constexpr std::string_view kSoundNames[] = {"coins",        "level_complete", "fireworks",    "music",
                                                   "click",        "tick",           "chest_open",   "firework_pop",
                                                   "game_over",    "music_meadow",   "music_harbor", "music_market"};

inline constexpr std::string_view kThemeNames[] = {"day", "sunset", "mint", "lavender", "dusk"};

}  // namespace haulhold
