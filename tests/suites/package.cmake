# The .deb passes Debian's checks (lintian, desktop-file-validate, appstreamcli --pedantic,
# hardening-check, the manual page), installs into a scratch root, answers its options without a
# display, and the installed game starts from any folder.
add_test(NAME package.InstallsAndStartsFromAnyFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/install-and-start.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/tmp/package)
set_tests_properties(package.InstallsAndStartsFromAnyFolder PROPERTIES TIMEOUT 300)

# Two `make package` runs of the last commit, in different folders, time zones, locales and
# umasks, give the same .deb to the byte. Two whole builds of the game: slow.
add_test(NAME package.SameCommitSamePackage
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/reproducible.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/tmp/reproducible)
set_tests_properties(package.SameCommitSamePackage PROPERTIES TIMEOUT 3600 LABELS package)
