#pragma once
// The one use XML has for '&': to begin a reference. The parsers underneath keep a '&' that
// begins none, a reference to an entity nobody declared and one to a character no document can
// hold as if they were text; the engine's readers refuse each (well_formed.hpp, PullParser).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel::xml {

// The length of the reference at the start of text ("&amp;", "&e;", "&#233;", "&#xE9;"), as the
// grammar has it; 0 when the '&' there begins none. Whether the entity is known or the character
// allowed is not judged here.
std::size_t referenceLength(std::string_view text) noexcept;

// Why the '&' at the start of text cannot stand in a well-formed document; nothing when it
// begins a reference that can. A reference to a character is refused when no document can hold
// the character in any form (NUL, a surrogate, beyond U+10FFFF); other control characters are
// taken, as the engine's writers write them so. `entitiesDeclarable`: the document has a document
// type, which may declare entities of other names than the five XML predefines.
std::optional<std::string> referenceFault(std::string_view text, bool inAttribute,
                                          bool entitiesDeclarable);

// What the readers say of a '&' that begins no reference in an attribute value.
inline constexpr char kBareAmpersand[] =
    "a '&' in an attribute value that begins no reference (write it as \"&amp;\")";
// ... in text.
inline constexpr char kBareAmpersandInText[] =
    "a '&' in text that begins no reference (write it as \"&amp;\")";
// ... of a '<' in an attribute value.
inline constexpr char kLessThanInValue[] = "a '<' in an attribute value (write it as \"&lt;\")";
// ... of an element after the root element has ended.
inline constexpr char kSecondRoot[] = "a second root element (a document has only one)";
// ... of text before or after the root element.
inline constexpr char kTextOutsideRoot[] = "text outside the root element";

}  // namespace vantorel::xml
