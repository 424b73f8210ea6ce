# The .deb passes Debian's checks (lintian, desktop-file-validate, appstreamcli --pedantic,
# hardening-check, the manual page), installs into a scratch root, answers its options without a
# display, and the installed game starts from any folder.
add_test(NAME package.InstallsAndStartsFromAnyFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/install-and-start.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/tmp/package)
set_tests_properties(package.InstallsAndStartsFromAnyFolder PROPERTIES TIMEOUT 300)
