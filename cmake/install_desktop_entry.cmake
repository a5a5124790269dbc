# Run at install time (install(SCRIPT)): writes the desktop entry with the
# executable's path under the prefix that is being installed to, which is only
# known now (cmake --install --prefix, CPack).
# Needs KVOR_DESKTOP_TEMPLATE and KVOR_INSTALL_APPDIR (set by install(CODE)).
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(executable "${prefix}/${KVOR_INSTALL_APPDIR}/KVORDOSE2")

# Exec: the path as one quoted argument, with the characters that stay special
# inside quotes escaped, then every backslash escaped once more as the string
# value of a desktop entry requires.
set(quoted "${executable}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
set(KVOR_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" KVOR_EXEC "${KVOR_EXEC}")
set(KVOR_TRYEXEC "${executable}")
string(REPLACE "\\" "\\\\" KVOR_TRYEXEC "${KVOR_TRYEXEC}")

# The icon by its theme name where the theme looks (the usual system prefixes),
# by its full path elsewhere.
set(icon_path "${prefix}/share/icons/hicolor/scalable/apps/kvordose.svg")
if(prefix STREQUAL "/usr" OR prefix STREQUAL "/usr/local")
    set(KVOR_ICON "kvordose")
else()
    set(KVOR_ICON "${icon_path}")
endif()

file(READ "${KVOR_DESKTOP_TEMPLATE}" entry)
string(CONFIGURE "${entry}" entry @ONLY)
set(target "$ENV{DESTDIR}${prefix}/share/applications/kvordose.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
