# The arithmetic that must give the same bits on every build (compiler, flags, architecture):
# no multiply and add fused into one rounding (gcc fuses by default wherever the machine can, as
# on arm64), no fast-math rewriting, and no rounding to float left out: GCC 12's SLP vectorizer
# leaves one out in a rope's push-out (a float difference divided as the double it came from),
# so with GCC it is off; clang's keeps every rounding. A replay re-runs the world with it, and
# the art and sound generators paint and synthesise with it, so the game's data is the same
# bytes whatever machine built it.
set(ZORVANE_SAME_ARITHMETIC -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND ZORVANE_SAME_ARITHMETIC -fno-tree-slp-vectorize)
endif()
