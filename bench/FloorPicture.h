#pragma once

// The one picture both floor programs draw (zorvane_startup_floor, zorvane_paced_floor), so the
// start-up and the cost benchmarks hold the game against the same least work: a picture of the
// window's size made in memory (a gradient that is nowhere black, so no file reading is
// counted and a watcher sees it), uploaded once as a texture, and one quad that covers the
// whole window with it.

// Makes the picture, uploads it as a linearly filtered texture, binds it and turns texturing
// on. Needs the window's GL context.
void uploadFloorPicture(int width, int height);

// Clears the window and draws the picture over all of it, with the projection left as GL's
// own (the quad spans -1..1 both ways).
void drawFloorPicture();
