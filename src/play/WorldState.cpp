#include "play/WorldState.h"

#include "play/RopeDrawing.h"

World world;

// Each part's own name refers into the one world.
BallField& ballField = world.ballField;
RopeList& ropeList = world.ropeList;
bool& isDrawing = world.isDrawing;
std::unique_ptr<Rope>& currentRope = world.currentRope;
RopeSegment& rubberLine = world.rubberLine;
InkMeter& inkMeter = world.inkMeter;
GameState& gameState = world.gameState;
