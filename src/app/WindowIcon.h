#pragma once
#include <cstdint>
#include <vector>

// The window's icon in the layout of the _NET_WM_ICON property: the width, the height, then one
// 0xAARRGGBB value a pixel, row after row from the top. Made from a 32-bit Targa picture read
// by the game's own reader; empty when the picture cannot be read or is not 32-bit.
std::vector<uint32_t> windowIconFromPicture(const char* path);
