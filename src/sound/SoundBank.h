#pragma once

// The seven effects, by their slot in the bank.
enum SoundId : int {
    Draw2 = 0,
    Bonus1 = 1,
    Bounce1 = 2,
    Bounce2 = 3,
    Crash1 = 4,
    Pop1 = 5,
    Pop4 = 6,
};

// Owns all audio: the seven effects and the looping music. Every failure is silent.
class SoundBank {
  public:
    // Sees every effect the game asks for, in order, whether or not it can sound. For tests and
    // tools; none is set in the game.
    using PlayObserver = void (*)(SoundId id);

    static SoundBank* instance();

    // Starts one playback of an effect. Called by the play field at the moment of the effect.
    void play(SoundId id);

    void setPlayObserver(PlayObserver observer) { playObserver = observer; }

  private:
    PlayObserver playObserver = nullptr;
};
