# Writes the licence as the installer's licence page shows it: each paragraph
# on one line, for the page to wrap at its own width rather than break the
# lines of LICENSE in two, and with Windows's line ends.
#
# cmake -DLICENCE=<LICENSE> -DOUTPUT=<licence.txt> -P Licence.cmake
file(READ "${LICENCE}" text)
string(STRIP "${text}" text)
string(ASCII 1 paragraphEnd)
string(REPLACE "\n\n" "${paragraphEnd}" text "${text}")
string(REPLACE "\n" " " text "${text}")
string(REPLACE "${paragraphEnd}" "\r\n\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}\r\n")
