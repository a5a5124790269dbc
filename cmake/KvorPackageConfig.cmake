# Read by CPack for each package it makes: the .deb under /usr, where menus and
# icon themes look; the .tar.gz under /opt/kvordose.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALL_PREFIX "/usr")
else()
    set(CPACK_INSTALL_PREFIX "/opt/kvordose")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_INSTALL_PREFIX}")
# Unpacked with tar -C / it lands in /opt/kvordose.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
