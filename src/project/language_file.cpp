/*
 * Parses a language file's bytes and refuses what a strict DOM parser would refuse. The bytes are
 * decoded to UTF-8 and checked for illegal characters, then parsed, then checked for a single root
 * element with no stray text and no repeated attribute. Any failure resets the document so that no
 * half-built tree is left. readLanguageFileHeader reads the file, runs these steps and takes the
 * root's id and desc; languageFileName strips the directory part for the file list.
 */
#include "project/language_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/text_position.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel {

namespace {

// What pugixml lets through but a DOM parser refuses: text or a second element beside the
// root, and an attribute given twice on one element.
Expected<> checkStructure(const xml::Document& doc) {
  // Only the document's top-level children are counted here; comments and processing instructions
  // pass.
  int elements = 0;
  bool first = true;
  for (const xml::Node child : doc.children()) {
    switch (child.type()) {
      case xml::kElementNode:
        ++elements;
        break;
      case xml::kTextNode:
      case xml::kCDataNode:
        return Failure{u"text outside the root element"};
      case xml::kDeclarationNode:
        // first is cleared after every node, so a declaration anywhere but as the very first child
        // fails.
        if (!first) {
          return Failure{u"the XML declaration is not at the start"};
        }
        break;
      default:
        break;
    }
    first = false;
  }
  if (elements != 1) {
    return Failure{elements == 0 ? u"no root element" : u"more than one root element"};
  }
  // Iterative walk: a deeply nested file must not exhaust the stack.
  std::unordered_set<std::string_view> seen;
  xml::Node node = doc.document_element();
  while (node) {
    if (node.type() == xml::kElementNode) {
      // Names only need to be unique on one element, so the set starts fresh for each. Its views
      // point into the document, which lives for the whole walk.
      seen.clear();
      for (const xml::Attribute a : node.attributes()) {
        if (!seen.insert(a.name()).second) {
          return Failure{u"attribute \"" + xml::nameOf(a) + u"\" repeated on element \"" +
                  xml::nameOf(node) + u"\""};
        }
      }
    }
    // Pre-order step: go down to the first child when there is one; otherwise climb until some
    // ancestor has a next sibling. Climbing past the document gives a null node, which ends the
    // loop.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return {};
}

}  // namespace

Expected<> loadLanguageDocument(std::string_view bytes, xml::Document& doc) {
  // Reset first, so a failure in any step below never leaves an earlier document behind.
  doc.reset();
  Expected<std::string> text = xml::textAsUtf8(bytes);
  if (!text) return std::move(text).failure();
  if (Expected<> checked = xml::checkXmlCharacters(*text); !checked) return checked;
  Expected<> loaded =
      xml::parseBuffer(doc, *text, xml::ReadMode::NormalisedFragment, xml::Encoding::Utf8);
  if (!loaded) {
    // The parser reports an offset into the UTF-8 text, and it is turned into a line and column
    // here.
    Failure& fault = loaded.failure();
    // Placed as the text decoder places its faults: columns counted in characters.
    loaded = xml::failureAt(*text, fault.place.offset, std::move(fault.text),
                            xml::ColumnUnit::Character);
  } else {
    loaded = checkStructure(doc);
  }
  // A structure fault also empties the document, even though the parse itself succeeded.
  if (!loaded) doc.reset();
  return loaded;
}

Expected<LanguageFileHeader> parseLanguageFileHeader(std::string_view bytes) {
  xml::Document doc;
  if (Expected<> loaded = loadLanguageDocument(bytes, doc); !loaded) {
    return std::move(loaded).failure();
  }
  const xml::Node root = doc.document_element();
  // Attribute names are matched without regard to case, so "ID" or "Desc" also count.
  return LanguageFileHeader{xml::attributeTextNoCase(root, u"id"),
                            xml::attributeTextNoCase(root, u"desc")};
}

Expected<LanguageFileHeader> readLanguageFileHeader(std::u16string_view path) {
  Expected<std::string> bytes = fs::readFile(path);
  // The read's own failure detail is dropped; the message names only the path.
  if (!bytes) return Failure{u"cannot read \"" + std::u16string(path) + u"\""};
  Expected<LanguageFileHeader> header = parseLanguageFileHeader(*bytes);
  // Parse failures carry no file name, so the path is set here to place the fault in that file.
  if (!header) header.failure().place.file = std::u16string(path);
  return header;
}

std::u16string languageFileName(std::u16string_view path) {
  std::size_t start = 0;
  // Keeps the position after the last separator seen. For example, "a\b/c.xml" gives "c.xml", and
  // a path ending in a separator gives "".
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (fs::isSeparator(path[i])) start = i + 1;
  }
  return std::u16string(path.substr(start));
}

}  // namespace vantorel
