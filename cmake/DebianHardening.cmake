# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on:
# fortified C library calls, the stack protector, format-string checks, and a read-only
# relocation table bound at start (relro + bind-now). Executables are position-independent.
# The build type keeps choosing the optimisation and the debug information, so dpkg's own -g
# and -O2 are left out. Sanitizer and fuzzing builds go without: the fortified calls would
# hide memory errors from AddressSanitizer.
if(ZORVANE_SANITIZE OR ZORVANE_FUZZ)
    set(hardening_default OFF)
else()
    set(hardening_default ON)
endif()
option(ZORVANE_HARDENING "Build with Debian's hardening flags from dpkg-buildflags"
       ${hardening_default})

if(ZORVANE_HARDENING)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    set(strip_cppflags "")
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        # The fortified calls need an optimising build; glibc warns without one.
        set(strip_cppflags "-D_FORTIFY_SOURCE=2")
    endif()
    foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env
                    "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                    "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" "DEB_CPPFLAGS_MAINT_STRIP=${strip_cppflags}"
                    ${DPKG_BUILDFLAGS} --get ${flags}
            OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(ZORVANE_HARDENING_${flags} UNIX_COMMAND "${value}")
    endforeach()
    add_compile_options(${ZORVANE_HARDENING_CPPFLAGS} ${ZORVANE_HARDENING_CXXFLAGS})
    add_link_options(${ZORVANE_HARDENING_LDFLAGS})
    string(JOIN " " shown ${ZORVANE_HARDENING_CPPFLAGS} ${ZORVANE_HARDENING_CXXFLAGS}
           ${ZORVANE_HARDENING_LDFLAGS})
    message(STATUS "Hardening: ${shown}")

    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
