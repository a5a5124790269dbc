# cmake -DTABLE=<dose.csv> -DOUTPUT=<dosedata.txt> -DVERSION=<x.y> -DSOURCE=<text> -P describe_table.cmake
# Writes the description of the engine's reference table that the engine checks the table
# against at every call and the About window shows: ASCII lines key=value ended by CR LF.
# Rows counts the lines after the header that hold anything but blanks, as the engine does.
file(SHA256 "${TABLE}" hash)
file(STRINGS "${TABLE}" lines REGEX "[^ \t\r]")
list(LENGTH lines count)
if(count GREATER 0)
    math(EXPR count "${count} - 1")
endif()
get_filename_component(name "${TABLE}" NAME)
set(text "Engine=KVORDOSE stand-in dose engine ${VERSION}\r\n")
string(APPEND text "Table=${name}\r\n")
string(APPEND text "Rows=${count}\r\n")
string(APPEND text "SHA-256=${hash}\r\n")
string(APPEND text "Source=${SOURCE}\r\n")
file(WRITE "${OUTPUT}" "${text}")
