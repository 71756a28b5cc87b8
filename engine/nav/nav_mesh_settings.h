#pragma once
// How a navigation mesh is built. The defaults suit the game: islands of about
// 60 x 60 units, characters about one unit wide and two high.
namespace engine {

struct NavMeshSettings {
  // Voxel size across and up. A quarter unit across keeps the one-unit characters'
  // radius at two cells, so corridors between obstacles come out within a quarter
  // unit of their true width, and a 60 x 60 island is 240 x 240 cells (built in
  // about 25 ms). Recast rounds floors up to the next voxel, so the mesh (and the
  // agents on it) lies up to one cell height above the ground: 0.05 keeps that small
  // at no cost in build time.
  float cellSize = 0.25f;
  float cellHeight = 0.05f;
  // The agents the mesh is built for: the walkable area stays `agentRadius` away
  // from obstacles and edges; steps up to `agentMaxClimb` are walkable.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.0f;  // degrees
  // Regions smaller than this many cells are dropped; smaller than the merge size
  // are merged into neighbours.
  int regionMinSize = 8 * 8;
  int regionMergeSize = 20 * 20;
  float edgeMaxLength = 12.0f;  // world units
  float edgeMaxError = 1.3f;    // cells
  // Agents one mesh's crowd can move at once.
  int maxAgents = 128;
};

}  // namespace engine
