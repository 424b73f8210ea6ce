#pragma once

// The OpenGL state all of the game's drawing relies on, set once when the window's context is
// made, before the first picture: flat shading, filled polygons, a white clear colour, and
// depth testing that lets later drawing in the plane z = 0 land on top of earlier drawing.
void setDrawingState();
