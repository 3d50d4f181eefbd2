#pragma once

namespace engine {
class Node;
}

namespace tarsel {

class GameLevel;
class GameSharedData;

// Turns a loaded level into the board's scene objects: the pivot, one
// platform (or wall block at a gap) per cell, the border ring of walls, the
// stars' slots and one equipped object per level entry. The board container
// stands at the world origin unturned, so board coordinates are world ones.
// A missing container is reported and its step skipped.
class WorldGenerator {
 public:
  static void GenerateWorld(GameSharedData& sharedData, engine::Node* tMapCenter,
                            engine::Node* tPlatforms, engine::Node* tWalls, engine::Node* tEntities,
                            GameLevel& gameLevel, engine::Node* tLights);
  // Cell (i, j) at local (i, 0, j), named "p<i><j>", or "g<i><j>" from the
  // wall template where the level has a gap.
  static void generateMap(GameSharedData& sharedData, engine::Node* tPlatforms,
                          const GameLevel& gameLevel, int mapSize);
  // Some entry on (x, z) is a gap (with or without a star).
  static bool gapControl(const GameLevel& gamLevel, int x, int z);
  // The 4N + 4 border blocks at local (x, -1, z), named "w<z><x>"; sets the
  // shared fall count to twice their number.
  static void generateMapWalls(GameSharedData& sharedData, engine::Node* tWalls, int mapSize);
  // Registers every star first (so the star total is known before anything
  // is built), then builds the entries in file order, skipping plain gaps.
  // `tPlatforms` is not used.
  static void GenerateMapEntities(GameSharedData& sharedData, engine::Node* tEntities,
                                  GameLevel& gameLevel, engine::Node* tPlatforms,
                                  engine::Node* tLights);
};

}  // namespace tarsel
