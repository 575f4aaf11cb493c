/*
 * Reads XML text into a pugixml document under a fixed option set for each read mode, refuses what
 * pugixml accepts but a well-formed document cannot hold, and writes documents back as bytes.
 * parseBuffer is the hub. With a Declared encoding it first converts the bytes and checks their
 * characters, then calls itself with UTF-8. After pugixml parses, checkMarkup runs
 * firstMarkupFault over the same text. On every failure the document is reset, so a caller never
 * sees partial content. parseFile and parseElementMarkup feed parseBuffer; documentBytes
 * serialises, and saveFileAtomic writes its result.
 */
#include "platform/xml/xml_document.hpp"

#include <algorithm>

#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/text_position.hpp"
#include "platform/xml/well_formed.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel::xml {

namespace {

unsigned parseOptions(ReadMode mode) {
  constexpr unsigned kExact = pugi::parse_cdata | pugi::parse_escapes;
  constexpr unsigned kProlog = pugi::parse_declaration | pugi::parse_doctype;
  switch (mode) {
    case ReadMode::Exact:
      return kExact;
    case ReadMode::ExactWithProlog:
      return kExact | kProlog | pugi::parse_pi;
    case ReadMode::Verbatim:
      // parse_full includes parse_eol, which is masked out so that "\r\n" stays as written;
      // parse_ws_pcdata keeps whitespace-only text between elements.
      return (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    case ReadMode::Normalised:
      return pugi::parse_default;
    case ReadMode::NormalisedFragment:
      // parse_fragment lets text and several elements stand beside the root; the checkMarkup call
      // in parseBuffer is given the same fragment flag.
      return pugi::parse_default | pugi::parse_fragment | kProlog;
  }
  return kExact;
}

pugi::xml_encoding pugiEncoding(Encoding encoding) {
  switch (encoding) {
    case Encoding::Auto:
      return pugi::encoding_auto;
    case Encoding::Utf8:
      return pugi::encoding_utf8;
    case Encoding::Latin1:
      return pugi::encoding_latin1;
    case Encoding::Utf16Le:
      return pugi::encoding_utf16_le;
    // Declared reaches pugixml only after parseBuffer has converted the bytes to UTF-8.
    case Encoding::Declared:
      return pugi::encoding_utf8;
  }
  return pugi::encoding_auto;
}

class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

// What pugixml takes as written though a well-formed document cannot hold it (well_formed.hpp);
// where the bytes are no UTF-8, it is looked for in their UTF-8 form (when their mark or
// declaration names their encoding) and placed by line and column only.
Expected<> checkMarkup(std::string_view bytes, pugi::xml_encoding used, bool fragment) {
  std::string converted;
  std::string_view utf8 = bytes;
  if (used != pugi::encoding_utf8) {
    Expected<std::string> text = textAsUtf8(bytes);
    // A text that cannot be converted is not checked here, and the successful parse stands.
    if (!text) return {};
    converted = std::move(*text);
    utf8 = converted;
  } else if (utf8.starts_with("\xEF\xBB\xBF")) {
    utf8.remove_prefix(3);  // the byte-order mark stands in no column
  }
  const std::optional<MarkupFault> fault = firstMarkupFault(utf8, fragment);
  if (!fault) return {};
  Failure failure = failureAt(utf8, static_cast<std::ptrdiff_t>(fault->offset),
                              fromUtf8(fault->description));
  // Only UTF-8 bytes get an offset. It adds back the mark's length, so a fault at 10 in text that
  // began with a byte-order mark is at 13 in the bytes.
  if (used == pugi::encoding_utf8) {
    failure.place.offset = utf8.data() - bytes.data() + static_cast<std::ptrdiff_t>(fault->offset);
  }
  return failure;
}

}  // namespace

Expected<> parseBuffer(Document& doc, std::string_view bytes, ReadMode mode, Encoding encoding) {
  if (encoding == Encoding::Declared) {
    std::string converted;
    Expected<std::string_view> utf8 = viewAsUtf8(bytes, converted);
    // Characters are checked only when the conversion succeeded.
    Expected<> checked = utf8 ? checkXmlCharacters(*utf8) : Expected<>();
    if (!utf8 || !checked) {
      doc.reset();
      Failure failure = utf8 ? std::move(checked).failure() : std::move(utf8).failure();
      failure.place.offset = -1;  // counted in the converted text, not in the bytes given
      return failure;
    }
    // The view may point into converted, which outlives this recursive call.
    return parseBuffer(doc, *utf8, mode, Encoding::Utf8);
  }
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), parseOptions(mode), pugiEncoding(encoding));
  if (result) {
    // Markup faults make the document empty just as a parse failure does.
    Expected<> checked = checkMarkup(bytes, result.encoding, mode == ReadMode::NormalisedFragment);
    if (!checked) doc.reset();
    return checked;
  }
  doc.reset();
  std::u16string description = fromUtf8(result.description());
  // For bytes pugixml read in another encoding, its offset is not placed against these bytes, so
  // only the description is returned.
  if (result.encoding != pugi::encoding_utf8) return Failure{.text = std::move(description)};
  Failure failure = failureAt(bytes, result.offset, std::move(description));
  // pugixml may point one past the end of a truncated text.
  failure.place.offset =
      std::min<std::ptrdiff_t>(result.offset, static_cast<std::ptrdiff_t>(bytes.size()));
  return failure;
}

Expected<> parseFile(Document& doc, std::u16string_view path, ReadMode mode, Encoding encoding) {
  Expected<std::string> bytes = fs::readFile(path);
  Expected<> parsed;
  if (bytes) {
    parsed = parseBuffer(doc, *bytes, mode, encoding);
  } else {
    doc.reset();
    parsed = Failure{.text = u"the file cannot be read", .number = kUnreadableText};
  }
  // The path is attached to any failure, whether reading or parsing.
  if (!parsed) parsed.failure().place.file = std::u16string(path);
  return parsed;
}

Node parseElementMarkup(Document& doc, std::u16string_view markup, ReadMode mode) {
  // A failed parse leaves doc reset, so an explicit empty node is returned.
  if (!parseBuffer(doc, toUtf8(markup), mode, Encoding::Utf8)) return {};
  return doc.document_element();
}

Encoding declaredEncoding(const Document& doc) {
  // Nodes before the declaration are skipped, and the search stops at the first declaration; a
  // missing or unknown encoding name gives UTF-8.
  for (Node node = doc.first_child(); node; node = node.next_sibling()) {
    if (node.type() != kDeclarationNode) continue;
    const std::u16string name = toLower(fromUtf8(node.attribute("encoding").value()));
    if (name == u"iso-8859-1" || name == u"latin1") return Encoding::Latin1;
    if (name == u"utf-16" || name == u"unicode") return Encoding::Utf16Le;
    break;
  }
  return Encoding::Utf8;
}

std::string documentBytes(const Document& doc, Encoding encoding, Layout layout) {
  std::string out;
  StringWriter writer(out);
  if (layout == Layout::Raw) {
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugiEncoding(encoding));
    return out;
  }
  doc.save(writer, "  ", pugi::format_indent, pugiEncoding(encoding));
  // Values with line breaks are written as character references, so every "\n" left is one
  // between elements.
  std::string crLf;
  // Reserves a sixteenth more for the inserted '\r' bytes, e.g. 1700 for 1600 bytes.
  crLf.reserve(out.size() + out.size() / 16);
  for (const char ch : out) {
    // Each "\n" becomes "\r\n".
    if (ch == '\n') crLf.push_back('\r');
    crLf.push_back(ch);
  }
  return crLf;
}

Expected<> saveFileAtomic(std::u16string_view path, const Document& doc, Encoding encoding,
                          Layout layout) {
  return fs::writeFileAtomic(path, documentBytes(doc, encoding, layout));
}

}  // namespace vantorel::xml
