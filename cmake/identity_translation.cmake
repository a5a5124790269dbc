# Run as a script (cmake -P): gives every text of the translation source IN
# itself as its translation and writes the result to OUT, so that the program
# can load a complete translation that leaves every text as it is.
file(READ "${IN}" ts)
string(REGEX REPLACE "<source>([^<]*)</source>([ \t\r\n]*)<translation type=\"unfinished\"></translation>"
       "<source>\\1</source>\\2<translation>\\1</translation>" ts "${ts}")
file(WRITE "${OUT}" "${ts}")
