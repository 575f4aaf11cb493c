#pragma once
// Whole XML documents written to a file. The write replaces its target atomically, so a failed
// write leaves the previous file as it was; a read-only target is never forced.
#include <string>
#include <string_view>

#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel {

// The document's markup as it is serialised, byte for byte, without a byte-order mark.
std::string xmlDocumentText(const xml::Document& doc);

// Writes the document to path: as UTF-8 with a byte-order mark when utf8 reads as True, else in
// the encoding its declaration names. Fails, naming the file system's reason as the script error
// it is (fileFailure), when the file cannot be replaced; the old file then stays. With
// linkFreeRoot, no symbolic link below that folder is followed (fs::writeFileAtomic).
Expected<> SaveXmlFile(const std::u16string& path, const xml::Document& doc, const Variant& utf8,
                       std::u16string_view linkFreeRoot = {});

}  // namespace vantorel
