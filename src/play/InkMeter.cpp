/*
 * Banks rope length and pays it out in whole 150s: ink of 140 plus 170 owes 2 and leaves 10.
 */
#include "play/InkMeter.h"

int InkMeter::add(float length) {
    totalInk += length;
    ink += length;
    int owed = 0;
    while (ink >= inkPerEnemy) {
        ink -= inkPerEnemy;
        ++owed;
    }
    return owed;
}

float InkMeter::pendingInk(float pending) const {
    float v = ink + pending;
    while (v >= inkPerEnemy) {
        v -= inkPerEnemy;
    }
    return v;
}
