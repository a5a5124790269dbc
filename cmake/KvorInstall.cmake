# The installed program: the application folder under <prefix>/lib/kvordose
# (executable, engine, its data and the help documents side by side, as in the
# build's app folder), a command in <prefix>/bin, a desktop entry and an icon.
# The program works in a folder of the user's own when this one is not
# writable, so the installed folder never changes after installation.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "/opt/kvordose" CACHE PATH "Install prefix" FORCE)
endif()
set(KVOR_INSTALL_APPDIR "lib/kvordose")

set(kvor_installed_targets KVORDOSE2 kvordose-query readcd readcd-run readcd-host)
foreach(target IN LISTS kvor_installed_targets)
    if(TARGET ${target})
        install(TARGETS ${target}
                RUNTIME DESTINATION "${KVOR_INSTALL_APPDIR}"
                LIBRARY DESTINATION "${KVOR_INSTALL_APPDIR}")
    endif()
endforeach()
install(FILES "${KVOR_APP_DIR}/dose.csv" "${KVOR_APP_DIR}/chains.csv"
        DESTINATION "${KVOR_INSTALL_APPDIR}")
# Written beside the table when the engine is built; About says so when it is missing.
install(FILES "${KVOR_APP_DIR}/dosedata.txt" DESTINATION "${KVOR_INSTALL_APPDIR}" OPTIONAL)
if(TARGET kvor_help_documents)
    foreach(document VERAVO.chm KVOR31.CHM KVOR47.CHM BIO.chm)
        install(FILES "${KVOR_APP_DIR}/${document}" DESTINATION "${KVOR_INSTALL_APPDIR}")
    endforeach()
endif()
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink ../${KVOR_INSTALL_APPDIR}/KVORDOSE2
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/kvordose\")
execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink ../${KVOR_INSTALL_APPDIR}/kvordose-query
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/kvordose-query\")")
# The command-line program's manual page and its bash completion.
install(FILES "${PROJECT_SOURCE_DIR}/docs/man/kvordose-query.1" DESTINATION "share/man/man1")
install(FILES "${PROJECT_SOURCE_DIR}/data/completion/kvordose-query"
        DESTINATION "share/bash-completion/completions")
install(FILES "${PROJECT_SOURCE_DIR}/data/desktop/kvordose.svg"
        DESTINATION "share/icons/hicolor/scalable/apps")
install(CODE "set(KVOR_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/desktop/kvordose.desktop.in\")
set(KVOR_INSTALL_APPDIR \"${KVOR_INSTALL_APPDIR}\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake")

# Packages: a .deb for Debian (under /usr, where menus and icon themes look)
# and a .tar.gz of the same files under /opt/kvordose.
set(CPACK_PACKAGE_NAME "kvordose")
set(CPACK_PACKAGE_VENDOR "KVOR Dosimetry Group")
set(CPACK_PACKAGE_CONTACT "KVOR Dosimetry Group <kvordose@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "KVOR Database of Dose Coefficients: Workers and Members of the Public")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_SET_DESTDIR ON)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/KvorPackageConfig.cmake")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), \
libqt6charts6 (>= 6.4), libqt6svg6 (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xchm")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# Everything the application folder holds, and nothing else: what scripts/run.sh builds.
add_custom_target(app_folder)
foreach(part IN LISTS kvor_installed_targets ITEMS readcd_data kvor_help_documents)
    if(TARGET ${part})
        add_dependencies(app_folder ${part})
    endif()
endforeach()
