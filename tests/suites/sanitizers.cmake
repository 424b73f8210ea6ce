# The sanitizer build (mk/sanitizers.mk) compiles everything with AddressSanitizer and UBSan and
# configures with -DZORVANE_SANITIZE=ON, which adds the leak-check switch to every test program
# and to the game itself, which tests start too.
option(ZORVANE_SANITIZE "This build runs under AddressSanitizer and UBSan" OFF)
if(ZORVANE_SANITIZE)
    function(zorvane_add_leak_switch)
        get_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(target MATCHES "^test_" AND type STREQUAL "EXECUTABLE")
                target_sources(${target} PRIVATE
                    ${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/LeakCheckOutsideGl.cpp)
            endif()
        endforeach()
        target_sources(zorvane PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/LeakCheckOutsideGl.cpp)
    endfunction()
    # At the end of this folder, so test programs from suites read after this one get it too.
    cmake_language(DEFER CALL zorvane_add_leak_switch)
endif()
