#pragma once

// What the game is doing, in words that finish the line "out of memory while ...": "loading the
// pictures". A step names itself for as long as it runs by holding an Activity; outside every
// step the game is "running the game".
//
// When an exception leaves a step, the step's name stays, so that whoever catches it can still
// say what was being done.
class Activity {
  public:
    explicit Activity(const char* what); // `what` lives as long as the program (a literal)
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

  private:
    const char* before;
    int exceptionsBefore;
};

const char* currentActivity();
