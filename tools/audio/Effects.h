// The game's seven sound effects, each synthesised from scratch as a mono buffer at
// sampleRate, faded at both ends and levelled to a common peak.
#pragma once

#include "Dsp.h"
#include "sound/AudioDevice.h" // effectPeakDb: every effect peaks there, room for several
#include "sound/SoundEffects.h"

Samples makeDrawSound();   // a rope starts: a soft, stretchy zip
Samples makeBonusSound();  // a bonus is collected: a bright rising chime
Samples makeBounceBoing(); // a ball hits a rope: a round, wobbling boing
Samples makeBouncePluck(); // a ball hits a rope: a bright plucked twang
Samples makeCrashSound();  // game over: a thud, a crash and a falling tone
Samples makeBonusPop();    // a bonus appears: a light bubble pop
Samples makeEnemyPop();    // an enemy appears: a lower, darker pop

// The effect the game plays as `id`; its file name is soundFiles[id].
Samples makeEffect(SoundId id);
