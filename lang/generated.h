// The catalogues compiled from the PO files (lang/po_to_cpp.cmake writes
// their definitions at build time).
#pragma once

#include <span>
#include <string_view>

namespace lang {

struct Entry {
  std::string_view id;    // the source's text in UTF-8; a context comes first, then \x04
  std::string_view text;  // its translation, UTF-8
};

// The translated entries of one catalogue ("en", "cs"), in the PO file's order;
// empty for a code without one.
std::span<const Entry> GeneratedCatalogue(std::string_view code);

}  // namespace lang
