/*
 * Holds one complete, valid level template as JSON text in a compile-time constant, so a test can
 * read it as it stands, or parse it, change one field and expect exactly that change to be
 * refused.
 */
#pragma once
// A small level template that uses every field, for the loader's tests.
#include <string_view>

namespace hh_test {

// The parts depend on each other. The main island spans x -20 to 20 and z -30 to 30, the second
// one z 40 to 50, and the bridge runs from z 29 to 41, so both its ends stand on ground. The bot
// finds its tower by id, and its backpack has 1 * 6 * 2 = 12 slots. Moving or resizing one part
// can make another invalid.
inline constexpr std::string_view kSmallLevel = R"({
  "island": { "width": 40, "depth": 60, "cornerRadius": 8, "decorations": 12, "seed": 4,
              "lakes": [ { "center": [12, 20], "radius": 3 } ] },
  "moreIslands": [ { "width": 10, "depth": 10, "cornerRadius": 5, "center": [0, 45] } ],
  "bridges": [ { "from": [0, 29], "to": [0, 41], "width": 2.5 } ],
  "spawn": { "position": [0, -20], "yaw": 15 },
  "obstacles": [ { "look": "pine", "position": [-10, 5], "yaw": 30, "size": [1, 4, 1.5] } ],
  "buildings": [
    { "id": "small-tower-blue", "kind": "tower", "fractions": ["Blue"], "position": [0, -15], "yaw": 180,
      "levels": [ { "price": { "stone": 2, "wood": 5 } }, { "price": { "brick": 4 } }, {} ],
      "towerLevels": [0.3, 0.45, 0.6], "areaScale": 40 },
    { "id": "small-house", "kind": "building", "fractions": ["Blue", "Green"], "position": [6, -12],
      "isOpenOnStart": true, "levels": [ { "price": { "wood": 3 } }, {} ],
      "trigger": { "size": [4, 2, 6] }, "look": "tower" },
    { "id": "small-tower-red", "kind": "tower", "fractions": ["Red"], "position": [0, 18],
      "levels": [ { "price": { "wood": 7 } }, {} ], "towerLevels": [0.25, 0.5], "areaScale": 30 }
  ],
  "bots": [ { "fraction": "Red", "tower": "small-tower-red", "position": [2, 15], "speed": 4,
              "acceleration": 9, "stoppingDistance": 0.05, "minDistanceToTarget": 2.5,
              "backpack": { "widthCount": 1, "heightCount": 6, "depthCount": 2 } } ],
  "items": {
    "placed": [ { "type": "brick", "position": [3, -18], "fractions": ["Blue"] } ],
    "scatter": [ { "type": "any", "count": 20, "center": [0, 0], "radius": 10, "seed": 5, "fractions": ["Red"] },
                 { "type": "stone", "count": 6, "center": [-8, -20], "radius": 3 } ]
  },
  "target": { "winRate": [0.6, 0.9], "seconds": [60, 180] }
})";

}  // namespace hh_test
