# The sanitizer build (mk/sanitizers.mk) compiles everything with AddressSanitizer and UBSan and
# configures with -DZORVANE_SANITIZE=ON, which adds the leak-check switch to every test program.
option(ZORVANE_SANITIZE "This build runs under AddressSanitizer and UBSan" OFF)
if(ZORVANE_SANITIZE)
    get_property(test_targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${test_targets})
        get_target_property(type ${target} TYPE)
        if(target MATCHES "^test_" AND type STREQUAL "EXECUTABLE")
            target_sources(${target} PRIVATE
                ${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/LeakCheckOutsideGl.cpp)
        endif()
    endforeach()
endif()
