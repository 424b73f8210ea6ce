#include "play/BallField.h"

#include "app/GameState.h"
#include "play/MathUtil.h"
#include "play/Rope.h"
#include "play/World.h"
#include "sound/SoundBank.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/Textures.h"

#include <GL/gl.h>
#include <algorithm>

BallField ballField;

namespace {
constexpr int startingEnemies = 2;
} // namespace

BallField::BallField() {
    for (int32_t& list : ballSpriteLists) {
        list = -1;
    }
}

void BallField::init() {
    buildSprites();
    placeBalls();
}

void BallField::buildSprites() {
    buildSpriteList(ballSpriteLists[Player], playerPicture);
    buildSpriteList(ballSpriteLists[Enemy], "./images/enemy.tga");
    buildSpriteList(ballSpriteLists[Bonus], "./images/bonus.tga");
}

void BallField::placeBalls() {
    balls.clear();
    player = Ball();
    player.setKind(Player);
    player.setX(playerX);
    player.setY(playerY);
    player.setRadius(3);

    // The run's first random draw: it seeds the generator.
    bonusTimer = static_cast<float>(randomRange(2, 5));
    for (int i = 0; i < startingEnemies; ++i) {
        std::unique_ptr<Ball> enemy = spawnBall();
        enemy->setKind(Enemy);
        add(std::move(enemy));
    }
}

void BallField::update(float dt) {
    const Arena* arena = Arena::instance();
    const float left = static_cast<float>(arena->getLeft());
    const float right = static_cast<float>(arena->getRight());
    const float floor = static_cast<float>(arena->getBottom() + stripHeight);
    const float top = static_cast<float>(arena->getTop());

    // Removals shorten the list, so the walk stays on the same place after one.
    size_t i = 0;
    while (i < balls.size()) {
        Ball& b = *balls[i];
        b.update(dt);
        ropeList.collide(b, dt);

        // Inclusive tests; the ball is placed touching the wall and the component negated
        // whatever its sign. Each test sees what the ones before it did.
        if (static_cast<double>(b.getX()) - b.getRadius() <= left) {
            b.setX(static_cast<float>(static_cast<double>(left) + b.getRadius()));
            b.setVx(b.getVx() * -1);
        }
        if (static_cast<double>(b.getX()) + b.getRadius() >= right) {
            b.setX(static_cast<float>(static_cast<double>(right) - b.getRadius()));
            b.setVx(b.getVx() * -1);
        }
        if (static_cast<double>(b.getY()) - b.getRadius() <= floor) {
            b.setY(static_cast<float>(static_cast<double>(floor) + b.getRadius()));
            b.setVy(b.getVy() * -1);
        }
        if (static_cast<double>(b.getY()) + b.getRadius() >= top) {
            b.setY(static_cast<float>(static_cast<double>(top) - b.getRadius()));
            b.setVy(b.getVy() * -1);
        }

        const double d2 = distanceSquared(player.getX(), player.getY(), b.getX(), b.getY());
        const double reach = static_cast<double>(player.getRadius()) + b.getRadius();
        if (reach * reach >= d2) {
            if (b.getKind() == Enemy) {
                gameState = GameOver;
                SoundBank::instance()->play(Crash1);
                return; // the rest of the field stays as it was
            }
            if (b.getKind() == Bonus) {
                Score::instance()->add(bonusPoints);
                remove(&b);
                SoundBank::instance()->play(Bonus1);
                continue;
            }
        }

        if (b.getKind() == Bonus && b.getLifetime() <= 0) {
            remove(&b);
            continue;
        }
        ++i;
    }

    if (bonusTimer <= 0) {
        std::unique_ptr<Ball> bonus = spawnBall();
        bonus->setKind(Bonus);
        bonus->setLifetime(static_cast<float>(randomRange(7, 13)));
        add(std::move(bonus));
        SoundBank::instance()->play(Pop1);
        bonusTimer = static_cast<float>(randomRange(2, 5));
    } else {
        bonusTimer -= dt;
    }
}

void BallField::draw() const {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Keeps a blinked-out bonus (alpha 0) from writing depth or colour.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    player.draw();
    for (const auto& ball : balls) {
        ball->draw();
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

void BallField::add(std::unique_ptr<Ball> ball) {
    balls.push_back(std::move(ball));
}

void BallField::remove(const Ball* ball) {
    const auto found =
        std::find_if(balls.begin(), balls.end(),
                     [ball](const std::unique_ptr<Ball>& b) { return b.get() == ball; });
    if (found != balls.end()) {
        balls.erase(found);
    }
}
