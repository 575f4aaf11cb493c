/*
 * Reads a code base XML file into a list of keyed script snippets and hands them to scripts.
 * ReadCodeBase parses the bytes without XML's line-end rule, checks the root element's name
 * against the product name, and passes each <code> child to readCodeNode. readCodeNode joins the
 * child's text, normalises its line ends and merges duplicate keys. AGPCodeBase::Load reads the
 * file and takes the list only when ReadCodeBase reports no error. match, CodeExist and CodeSource
 * then look a snippet up by its three keys, ignoring letter case, and CodeSource gives its text
 * back with CR LF line ends.
 */
#include "extensions/code_base.hpp"

#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel {

namespace {

// A file that cannot be read or parsed gets the first text; a wrong root element or a nested
// element gets the second.
constexpr char16_t kLoadFailed[] = u"Load code base file failed!";
constexpr char16_t kInvalid[] = u"Code base file is invalid!";

// An element's name without its namespace prefix.
std::u16string baseName(const xml::Node& node) {
  std::u16string name = xml::nameOf(node);
  // rfind takes the last colon, so "ns:codebase" gives "codebase", and a name without a prefix is
  // returned whole.
  const std::size_t colon = name.rfind(u':');
  return colon == std::u16string::npos ? name : name.substr(colon + 1);
}

// XML's own end-of-line rule, which pugixml is told not to apply: CR LF and a lone CR are LF.
std::u16string normaliseLineEnds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out.push_back(u'\n');
      // The LF that follows a CR is skipped, so the pair yields one LF rather than two.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool sameKeys(const CodeBaseSnippet& s, const std::u16string& scriptType,
              const std::u16string& codeType, const std::u16string& name) {
  return equalsNoCase(s.scriptType, scriptType) && equalsNoCase(s.codeType, codeType) &&
         equalsNoCase(s.codeName, name);
}

// One <code> element into the list. Its text is its CDATA section or its plain text; blank
// text around a CDATA section (a pretty-printed file) is layout, and an element without content
// has the empty text. An element inside it makes the file unusable.
bool readCodeNode(const xml::Node& element, std::vector<CodeBaseSnippet>& snippets,
                  std::u16string& detail) {
  CodeBaseSnippet snippet;
  for (xml::Attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    // Attribute names are compared lower-cased, so ScriptType and SCRIPTTYPE both count. Unknown
    // attributes are ignored, and a missing attribute leaves that key empty.
    const std::u16string name = toLower(xml::nameOf(a));
    if (name == u"scripttype") {
      snippet.scriptType = xml::valueOf(a);
    } else if (name == u"codetype") {
      snippet.codeType = xml::valueOf(a);
    } else if (name == u"name") {
      snippet.codeName = xml::valueOf(a);
    }
  }
  // Sections written one after another are one text: the way a writer stores "]]>".
  std::string text;
  for (xml::Node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == xml::kCDataNode || child.type() == xml::kTextNode) {
      const std::string_view part = child.value();
      // Only text nodes made wholly of blanks are dropped. Any other text node is kept next to the
      // CDATA sections, in document order.
      if (child.type() == xml::kTextNode &&
          part.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        continue;
      }
      text += part;
      continue;
    }
    // The snippet is named by its name attribute, which is empty if the element had none.
    detail = u"the code element \"" + snippet.codeName + u"\" holds an element, not its code";
    return false;
  }
  // The joined bytes are decoded from UTF-8 first, and their line ends are normalised after that.
  snippet.source = normaliseLineEnds(fromUtf8(text));
  // A duplicate keeps the earlier snippet's place and the spelling of its keys, and takes only the
  // new text.
  for (CodeBaseSnippet& existing : snippets) {
    if (sameKeys(existing, snippet.scriptType, snippet.codeType, snippet.codeName)) {
      existing.source = std::move(snippet.source);
      return true;
    }
  }
  snippets.push_back(std::move(snippet));
  return true;
}

}  // namespace

CodeBaseRead ReadCodeBase(std::string_view bytes, std::u16string_view file) {
  CodeBaseRead result;
  xml::Document doc;
  // On a parse failure the error's place gets the file name, so located() can name it in the
  // detail.
  if (Expected<> parsed = xml::parseBuffer(doc, bytes, xml::ReadMode::Exact); !parsed) {
    parsed.failure().place.file = std::u16string(file);
    result.error = kLoadFailed;
    result.detail = parsed.failure().located();
    return result;
  }
  const xml::Node root = doc.document_element();
  // The product name, stripped of spaces and slashes and lower-cased, followed by ".codebase".
  // baseName makes a namespace prefix on the root irrelevant.
  const std::u16string expected =
      toLower(StripSpacesAndSlashes(installation().productName)) + u".codebase";
  if (!root || toLower(baseName(root)) != expected) {
    result.error = kInvalid;
    result.detail = u"the root element is not " + expected;
    return result;
  }
  for (xml::Node child = root.first_child(); child; child = child.next_sibling()) {
    // Only child elements named code, in any letter case, are read; comments, text and other
    // elements at the top level are passed over.
    if (child.type() != xml::kElementNode || toLower(xml::nameOf(child)) != u"code") continue;
    if (!readCodeNode(child, result.snippets, result.detail)) {
      result.error = kInvalid;
      // One bad element clears every snippet read so far, so the caller never gets a partial list.
      result.snippets.clear();
      return result;
    }
  }
  return result;
}

const ClassInfo& AGPCodeBase::classInfo() const noexcept {
  return MemberTable<AGPCodeBase>::get(u"AGPCodeBase");
}

// A linear scan that returns the first snippet whose three keys match ignoring case. ReadCodeBase
// merges duplicates, so a list it built holds at most one match.
const CodeBaseSnippet* AGPCodeBase::match(const std::u16string& scriptType,
                                          const std::u16string& codeType,
                                          const std::u16string& name) const {
  for (const CodeBaseSnippet& s : snippets_) {
    if (sameKeys(s, scriptType, codeType, name)) return &s;
  }
  return nullptr;
}

bool AGPCodeBase::CodeExist(const std::u16string& scriptType, const std::u16string& codeType,
                            const std::u16string& name) const {
  return match(scriptType, codeType, name) != nullptr;
}

std::u16string AGPCodeBase::CodeSource(const std::u16string& scriptType,
                                       const std::u16string& codeType,
                                       const std::u16string& name) const {
  const CodeBaseSnippet* s = match(scriptType, codeType, name);
  if (!s) return {};
  std::u16string out;
  // A capacity hint of one extra sixteenth for the added CRs: for 160 characters it reserves 170.
  // More line ends than that just grow the string.
  out.reserve(s->source.size() + s->source.size() / 16);
  for (const char16_t c : s->source) {
    // normaliseLineEnds left no CR in the source, so each LF becomes CR LF and no CR is ever
    // doubled.
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  return out;
}

bool AGPCodeBase::Load(const std::u16string& file) {
  const Expected<std::string> bytes = fs::readFile(file);
  // A file that cannot be read keeps only kLoadFailed as its reason, and the snippets already held
  // stay as they were.
  if (!bytes) {
    loadErrorText_ = kLoadFailed;
    return false;
  }
  CodeBaseRead read = ReadCodeBase(*bytes, file);
  // Only the error text is kept here; ReadCodeBase's detail is not stored.
  if (!read.error.empty()) {
    loadErrorText_ = read.error;
    return false;
  }
  snippets_ = std::move(read.snippets);
  loadErrorText_.clear();
  return true;
}

AGPCodeBase& SharedCodeBase(EngineSession& session) {
  return sharedObject<AGPCodeBase>(session.codeBase);
}

}  // namespace vantorel
