#include "text/Score.h"

Score* Score::instance() {
    static Score* score = new Score();
    return score;
}
