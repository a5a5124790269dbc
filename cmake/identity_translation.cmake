# Run as a script (cmake -P): gives every text of the translation source IN
# itself as its translation and writes the result to OUT, so that the program
# can load a complete translation that leaves every text as it is.
# With MARK set, each translation is its text in square brackets instead, so
# that a test can see which texts a loaded translation reaches.
file(READ "${IN}" ts)
if(MARK)
    set(translated "[\\1]")
else()
    set(translated "\\1")
endif()
string(REGEX REPLACE "<source>([^<]*)</source>([ \t\r\n]*)<translation type=\"unfinished\"></translation>"
       "<source>\\1</source>\\2<translation>${translated}</translation>" ts "${ts}")
file(WRITE "${OUT}" "${ts}")
