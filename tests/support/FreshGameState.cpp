#include "support/FreshGameState.h"

#include "app/Game.h"
#include "app/GameKeeper.h"
#include "app/HiddenWindow.h"
#include "app/LiveWorld.h"
#include "app/Mouse.h"
#include "app/StartUp.h"
#include "play/Ball.h"
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/WorldReset.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "sound/SoundBank.h"
#include "support/GlWindow.h"
#include "text/Font.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/PlayField.h"
#include "view/Textures.h"

void resetGameState() {
    *Arena::instance() = Arena();
    *Camera::instance() = Camera();
    *Score::instance() = Score();
    GameKeeper::instance()->done = false;
    GameKeeper::instance()->pending = false;
    GameKeeper::instance()->standing = Standing();
    SoundBank::instance()->close(); // stops every sound and closes the output

    // The font's glyphs stay in the GL context; the font only forgets them.
    Font* font = Font::instance();
    delete[] font->textures;
    font->textures = nullptr;
    font->height = 0;
    font->listBase = 0;

    textureCache = TextureCache();
    for (int32_t& list : ballSpriteLists) {
        list = -1; // forgets the ball sprite lists
    }
    resetWorld(liveWorld()); // the world itself, its generator and listener included
    *Mouse::instance() = Mouse();
    recorder.clear();
    playback = Playback();

    // The game reads GLUT's clock when it is made, so it is touched only once GLUT is open.
    if (glWindowIsOpen()) {
        StartUp::instance()->finished = false;
        HiddenWindow::instance()->hidden = false;
    }
    resetGlWindow();
}
