#pragma once
// Reading language files (lang.xml). The language list needs only the root element's "id" and
// "desc"; the generation reads the "phrase" elements from the same kind of document.
//   <language id="en" desc="English">
//     <phrase id="Add" value="Add"/>
//   </language>
// The document must be well-formed XML, as a DOM parser would demand: one root element, no text
// outside it, no control characters, no repeated attribute. The encoding follows the byte-order
// mark, else the XML declaration (UTF-8 when it names none).
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/xml_document.hpp"

namespace vantorel {

// Parses a language file's bytes into `doc`; fails, placed by line and column (counted in
// characters) where known, when the document does not load.
Expected<> loadLanguageDocument(std::string_view bytes, xml::Document& doc);

struct LanguageFileHeader {
  std::u16string id;
  std::u16string desc;
};

// Reads the file at `path` and returns its root element's "id" and "desc"; fails, placed in the
// file, when the file cannot be read or does not load.
Expected<LanguageFileHeader> readLanguageFileHeader(std::u16string_view path);
Expected<LanguageFileHeader> parseLanguageFileHeader(std::string_view bytes);

// The text after the last path separator ('\' or '/'); all of `path` when it holds none.
std::u16string languageFileName(std::u16string_view path);

}  // namespace vantorel
