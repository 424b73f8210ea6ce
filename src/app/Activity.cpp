/*
 * Keeps one program-wide pointer to the name of the current step, which nested Activity objects
 * replace and put back in reverse order.
 */
#include "app/Activity.h"

#include <exception>

namespace {
const char* current = "running the game";
} // namespace

Activity::Activity(const char* what)
    : before(current), exceptionsBefore(std::uncaught_exceptions()) {
    current = what;
}

Activity::~Activity() {
    if (std::uncaught_exceptions() == exceptionsBefore) {
        current = before;
    }
}

const char* currentActivity() {
    return current;
}
