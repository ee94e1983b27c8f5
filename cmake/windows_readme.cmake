# cmake -DIN=README.md -DOUT=README.txt -DVERSION=x.y.z -P windows_readme.cmake
# The README's Windows section as the ZIP's README.txt: a title, the section
# up to its first sub-heading without the Markdown marks (it has no links or
# pictures, which a text file cannot show), CR LF line ends.
file(READ ${IN} text)
string(FIND "${text}" "\n## Windows\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${IN} has no Windows section")
endif()
math(EXPR start "${start} + 12")
string(SUBSTRING "${text}" ${start} -1 section)
string(FIND "${section}" "\n##" end)
string(SUBSTRING "${section}" 0 ${end} section)
if(section MATCHES "\\]\\(")
  message(FATAL_ERROR "the README's Windows section has a link, which README.txt cannot show")
endif()
string(REPLACE "`" "" section "${section}")
set(title "coil-tools ${VERSION} for Windows: potcore, coilcalc and coilprint")
string(LENGTH "${title}" n)
string(REPEAT "=" ${n} rule)
set(text "${title}\n${rule}\n${section}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
