#pragma once
// What a well-formed document may not hold but pugixml takes as written: a '&' that begins no
// reference, a reference to an undeclared entity or to a character no document can hold, a '<'
// in an attribute value, a second root element and text beside the root. Checked in one pass over
// markup that pugixml has parsed, so the documents of xml_document.hpp are refused as the pull
// parser refuses the project file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel::xml {

struct MarkupFault {
  std::size_t offset = 0;  // into the text
  std::string description;
};

// The first such fault in UTF-8 markup that parsed; `fragment` takes elements and text beside the
// root. Comments, CDATA sections, processing instructions and the document type are passed over.
std::optional<MarkupFault> firstMarkupFault(std::string_view text, bool fragment);

}  // namespace vantorel::xml
