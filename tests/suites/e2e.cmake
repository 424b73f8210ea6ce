# End-to-end checks: the real zorvane from the game folder, each check under an X server of its
# own, played with xdotool and judged from the pixels that xwd reads back (tests/e2e/).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ZORVANE_E2E_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/e2e/checks.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVANE_E2E_SCRIPT})
execute_process(COMMAND ${Python3_EXECUTABLE} ${ZORVANE_E2E_SCRIPT} --list
    OUTPUT_VARIABLE ZORVANE_E2E_CHECKS OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)

foreach(check ${ZORVANE_E2E_CHECKS})
    add_test(NAME e2e.${check}
        COMMAND Python3::Interpreter ${ZORVANE_E2E_SCRIPT} ${check} ${ZORVANE_GAME_DIR}
                ${CMAKE_CURRENT_BINARY_DIR}/e2e/${check})
    set_tests_properties(e2e.${check} PROPERTIES TIMEOUT 150 LABELS e2e)
endforeach()
