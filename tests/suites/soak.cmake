# The soak: an hour of play with no window, the world update alone, every rule checked after
# every frame. A program of its own that never touches OpenGL, so leak checking covers it whole.
file(GLOB ZORVANE_SOAK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/soak/*.cpp)
add_executable(test_soak ${ZORVANE_SOAK_SOURCES})
target_include_directories(test_soak PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_soak PRIVATE zorvane_core GTest::gtest_main)
gtest_discover_tests(test_soak
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300 LABELS soak ENVIRONMENT "SDL_AUDIODRIVER=dummy")
