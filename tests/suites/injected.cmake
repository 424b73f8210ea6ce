# Failures the system cannot be made to produce on demand. test_injected links the game's code
# with FreeType's glyph conversion and OpenGL's glGenLists wrapped (-Wl,--wrap), so its tests
# can make them fail (tests/injected/InjectedFailures.h). A program of its own: no other suite
# runs over the wrapped calls.
file(GLOB ZORVANE_INJECTED_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/injected/*.cpp)
add_executable(test_injected ${ZORVANE_INJECTED_SOURCES})
target_link_libraries(test_injected PRIVATE zorvane_test_support)
target_link_options(test_injected PRIVATE
    -Wl,--wrap=FT_Glyph_To_Bitmap -Wl,--wrap=glGenLists)
gtest_discover_tests(test_injected
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 120)
