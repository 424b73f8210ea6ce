# Run by CPack after it has made the .deb (CPACK_POST_BUILD_SCRIPTS): packs it again with fixed
# times, owners, modes and member order (packaging/normalize-deb), so that two builds of the
# same commit give the same bytes. The time is SOURCE_DATE_EPOCH when it is set, else the time
# of the last commit, else the date of the changelog's newest entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${CPACK_ZORVANE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch "${CPACK_ZORVANE_RELEASE_EPOCH}")
    endif()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CPACK_ZORVANE_SOURCE_DIR}/packaging/normalize-deb" "${deb}" "${epoch}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "packaging/normalize-deb failed on ${deb}")
    endif()
    message(STATUS "Packed ${deb} again with the time ${epoch}")
endforeach()
