# The .deb installs into a scratch root and the installed game starts from any folder.
add_test(NAME package.InstallsAndStartsFromAnyFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/install-and-start.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/tmp/package)
set_tests_properties(package.InstallsAndStartsFromAnyFolder PROPERTIES TIMEOUT 180)
