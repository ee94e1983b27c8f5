# cmake -DIN=file -DOUT=file -P crlf.cmake: IN with CR LF line ends as OUT.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
