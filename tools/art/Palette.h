// The pictures' shared colours: a deep night-blue field, the game's pink rope, and one hue
// per kind of ball (teal player, red enemy, gold bonus).
#pragma once

#include "Canvas.h"

namespace palette {

inline const Colour skyTop = rgb(0x1a1f5c);
inline const Colour skyBottom = rgb(0x0a0e2c);
inline const Colour strip = rgb(0x060818);
inline const Colour stripLine = rgb(0x2c3680);
inline const Colour gridLine = rgb(0x8fa6ff, 0.05f);

inline const Colour rope = rgb(0xff00ea); // the colour the game draws ropes in
inline const Colour ink = rgb(0xff2a2a);  // the ink meter's fill

inline const Colour textLight = rgb(0xfdf7ff);
inline const Colour textShade = rgb(0x090b26);
inline const Colour gold = rgb(0xffd35c);
inline const Colour goldDeep = rgb(0xc77800);
inline const Colour pinkLight = rgb(0xff7ae6);

inline const Colour playerLight = rgb(0xa8fbe9);
inline const Colour playerDeep = rgb(0x0a6472);
inline const Colour playerRim = rgb(0xe9fffa);
inline const Colour enemyLight = rgb(0xff8a70);
inline const Colour enemyDeep = rgb(0xa50f20);
inline const Colour enemySpike = rgb(0x6e0614);
inline const Colour bonusLight = rgb(0xfff4b8);
inline const Colour bonusDeep = rgb(0xd18600);

} // namespace palette
