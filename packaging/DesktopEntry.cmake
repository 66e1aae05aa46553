# Writes the desktop entry for the prefix being installed to (run by the install step, where
# CMAKE_INSTALL_PREFIX is that prefix; FENROW_DESKTOP_IN names the template).
#
# Exec is a command line: the program's path goes in double quotes, with ", `, $ and \ escaped by a
# backslash and % written %%, so that a prefix with spaces or any other character starts the same
# program. Every value then has its backslashes doubled, the escape of the format's string values.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(bin "${prefix}/bin/fenrow")
set(icon "${prefix}/share/icons/hicolor/256x256/apps/fenrow.png")

string(REPLACE "\\" "\\\\" exec "${bin}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(exec "\"${exec}\"")

string(REPLACE "\\" "\\\\" FENROW_EXEC "${exec}")
string(REPLACE "\\" "\\\\" FENROW_BIN "${bin}")
string(REPLACE "\\" "\\\\" FENROW_ICON "${icon}")
set(entry "$ENV{DESTDIR}${prefix}/share/applications/fenrow.desktop")
configure_file("${FENROW_DESKTOP_IN}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
