# cmake -DIN=README.md -DOUT=file -DTARBALL=name -P readme_doc.cmake: the
# README as the package installs it. Its pictures and the developers' notes
# are not installed, so each link to them names the file's place in the
# source tarball instead of pointing nowhere.
file(READ ${IN} text)
string(REGEX REPLACE "!\\[([^]]*)\\]\\(([^)]*)\\)"
  "[Picture \"\\1\": ${TARBALL}/\\2 in the source tarball ${TARBALL}.tar.gz]" text "${text}")
string(REGEX REPLACE "\\[([^]]*)\\]\\(([^)#:]*)(#[^)]*)?\\)"
  "${TARBALL}/\\2 (in the source tarball)" text "${text}")
file(WRITE ${OUT} "${text}")
