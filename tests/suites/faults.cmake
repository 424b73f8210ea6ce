# The fault campaign (tests/faults/, docs/FAULTS.md): a library preloaded into the real game
# fails one call at a time, and a driver plays the game through each fault and sorts the runs.
# `make faults` runs the whole campaign; the quick pass here runs the most telling faults in
# make test. Only in the main build: the sanitizers' runtime and a preloaded allocator do not
# mix, and the runs are the game binary's, as the end-to-end checks are.
if(NOT ZORVANE_SANITIZE)
    add_library(zorvane_failing_calls MODULE ${CMAKE_CURRENT_SOURCE_DIR}/faults/FailingCalls.c)
    target_link_libraries(zorvane_failing_calls PRIVATE ${CMAKE_DL_LIBS})

    # The library itself: each kind of fault, the count file and the crash log, on a small
    # program of its own.
    add_executable(faults_library_check ${CMAKE_CURRENT_SOURCE_DIR}/faults/FailingCallsCheck.c)
    add_dependencies(faults_library_check zorvane_failing_calls)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/faults/library)
    add_test(NAME faults.library
        COMMAND faults_library_check $<TARGET_FILE:zorvane_failing_calls>
                ${CMAKE_CURRENT_BINARY_DIR}/faults/library)
    set_tests_properties(faults.library PROPERTIES TIMEOUT 60 LABELS faults)

    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME faults.quick
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/faults/campaign.py quick
                ${ZORVANE_GAME_DIR} ${CMAKE_CURRENT_BINARY_DIR}/faults/quick
                $<TARGET_FILE:zorvane_failing_calls> ${PROJECT_SOURCE_DIR}/docs/FAULTS.md)
    # Two games at a time.
    set_tests_properties(faults.quick PROPERTIES TIMEOUT 1200 LABELS faults PROCESSORS 2)
endif()
