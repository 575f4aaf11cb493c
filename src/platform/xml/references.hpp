#pragma once
// The one use XML has for '&': to begin a reference. A '&' that begins none makes a document
// malformed, though the parser underneath keeps it as written; both readers refuse it in an
// attribute value, where it is most often a hand-written "&" meant as text.
#include <cstddef>
#include <string_view>

namespace vantorel::xml {

// The length of the reference at the start of text ("&amp;", "&e;", "&#233;", "&#xE9;"), as the
// grammar has it; 0 when the '&' there begins none. Whether the entity is known or the character
// allowed is not judged here.
std::size_t referenceLength(std::string_view text) noexcept;

// The offset of the first '&' inside an attribute value that begins no reference; npos when
// there is none. The text is markup that parsed; comments, CDATA sections, processing
// instructions and the document type are passed over.
std::size_t firstBareAmpersandInAttribute(std::string_view text) noexcept;

// What the readers say of such a '&'.
inline constexpr char kBareAmpersand[] =
    "a '&' in an attribute value that begins no reference (write it as \"&amp;\")";

}  // namespace vantorel::xml
