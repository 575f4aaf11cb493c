#include "output/xml_file.hpp"

#include "output/output_encoding.hpp"
#include "output/write_target.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/link_free_paths.hpp"

namespace vantorel {

namespace {

// Replaces path with the bytes; fails with the file system's reason, keeping the old file. A
// link in the way is named rather than the read-only file it may lead to.
Expected<> replaceFile(const std::u16string& path, std::string_view bytes,
                       std::u16string_view linkFreeRoot) {
  if (!linkFreeRoot.empty()) {
    if (Expected<> refused = fs::refuseLinksBelow(linkFreeRoot, path); !refused) {
      return fileFailure(path, refused.failure());
    }
  }
  if (Expected<> writable = checkNotReadOnly(path); !writable) return writable;
  if (Expected<> written = fs::writeFileAtomic(path, bytes, linkFreeRoot); !written) {
    return fileFailure(path, written.failure());
  }
  return {};
}

}  // namespace

std::string xmlDocumentText(const xml::Document& doc) {
  return xml::documentBytes(doc);
}

Expected<> SaveXmlFile(const std::u16string& path, const xml::Document& doc, const Variant& utf8,
                       std::u16string_view linkFreeRoot) {
  if (toBool(utf8)) {
    return replaceFile(path, std::string(kUtf8Mark) + xml::documentBytes(doc), linkFreeRoot);
  }
  return replaceFile(path, xml::documentBytes(doc, xml::declaredEncoding(doc)), linkFreeRoot);
}

}  // namespace vantorel
