# The world alone and the golden replays' verifier (tests/replay/golden/), for a build on
# another machine: the arm64 build of mk/golden.mk, cross-compiled and run under qemu-user. It
# links the world's own files, the few files of the game's other folders whose rules the world
# uses (the pointer's mapping, the frame step, the arena's walls and the points), and
# tests/replay/golden/WorldAlone.cpp for the rest. The linker drops every unused function, so
# the drawing code those files hold needs no OpenGL library; it needs only OpenGL's headers,
# which are the same on every machine, and are taken from this machine's GL and KHR folders.
set(src ${PROJECT_SOURCE_DIR}/src)
set(golden ${PROJECT_SOURCE_DIR}/tests/replay/golden)
file(GLOB world_sources CONFIGURE_DEPENDS ${src}/play/*.cpp ${src}/replay/*.cpp)
list(FILTER world_sources EXCLUDE REGEX "Draw\\.cpp$|/Playback\\.cpp$")
list(APPEND world_sources ${src}/app/Mouse.cpp ${src}/app/FrameClock.cpp ${src}/view/Camera.cpp
     ${src}/view/Arena.cpp ${src}/text/Score.cpp ${golden}/WorldAlone.cpp)

set(gl_headers ${CMAKE_BINARY_DIR}/gl-headers)
foreach(folder GL KHR)
    file(MAKE_DIRECTORY ${gl_headers})
    file(CREATE_LINK /usr/include/${folder} ${gl_headers}/${folder} SYMBOLIC)
endforeach()

add_executable(verify_goldens ${world_sources} ${golden}/GoldenRules.cpp ${golden}/VerifyGoldens.cpp)
target_include_directories(verify_goldens PRIVATE ${src})
target_include_directories(verify_goldens SYSTEM PRIVATE ${gl_headers})
target_compile_definitions(verify_goldens PRIVATE ZORVANE_VERSION="${PROJECT_VERSION}")
target_compile_options(verify_goldens PRIVATE ${ZORVANE_SAME_ARITHMETIC} -ffunction-sections
                       -fdata-sections)
target_link_options(verify_goldens PRIVATE -Wl,--gc-sections)

add_test(NAME replay.GoldenReplays COMMAND verify_goldens ${golden}/games)
set_tests_properties(replay.GoldenReplays PROPERTIES TIMEOUT 300 LABELS golden)
