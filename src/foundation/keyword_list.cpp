/*
 * Keeps the reserved words read from keyword files twice over: in words_, in the order they were
 * read, for Count and words(), and lowercased in lowerWords_ for IsKeyword. addWordsFrom parses
 * one file and appends the words it has not seen. load wraps it and records in lastLoadFailed_
 * whether the call failed, so that only the first of a run of unreadable files gets a message.
 * SharedKeywords hands every caller the session's one list.
 */
#include "foundation/keyword_list.hpp"

#include <optional>
#include <string>

#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

const ClassInfo& AGPKeyword::classInfo() const noexcept {
  return MemberTable<AGPKeyword>::get(u"AGPKeyword");
}

// The set was filled through the same toLower, so "Select" and "SELECT" find the same entry.
bool AGPKeyword::IsKeyword(const std::u16string& k) const {
  return lowerWords_.contains(toLower(k));
}

Expected<> AGPKeyword::load(const std::u16string& path) {
  Expected<> added = addWordsFrom(path);
  // Read before it is overwritten: the previous call's outcome decides whether this failure gets a
  // text.
  const bool followsFailure = lastLoadFailed_;
  lastLoadFailed_ = !added;
  if (added) return {};
  Failure failure{.number = added.failure().number};
  // Only an unreadable file gets a text, and only when the last load did not fail. A wrong root
  // gives an empty text. With two missing files loaded in turn, the first gets the message and the
  // second an empty text; a successful load between them resets this.
  if (failure.number == kKeywordFileUnreadable && !followsFailure) {
    failure.text = u"Load keyword file \"" + path + u"\" failed. Please check your keyword file.";
  }
  return failure;
}

Expected<> AGPKeyword::addWordsFrom(const std::u16string& path) {
  xml::Document doc;
  if (Expected<> parsed = xml::parseFile(doc, path, xml::ReadMode::Normalised); !parsed) {
    return Failure{.text = parsed.failure().located(), .number = kKeywordFileUnreadable};
  }
  const xml::Node root = doc.document_element();
  // Both names are lowercased, so the root element's case does not matter.
  if (toLower(xml::nameOf(root)) != toLower(keywordFileRootName())) {
    return Failure{.text = path + u": a document of another kind", .number = kKeywordFileWrongRoot};
  }
  for (const xml::Node child : root.children()) {
    if (child.type() != xml::kElementNode || !equalsNoCase(xml::nameOf(child), u"keyword")) {
      continue;
    }
    std::u16string word = xml::attributeTextNoCase(child, u"value");
    bool held = false;
    // Duplicates are checked by exact text in words_, so "Select" after "select" is kept in words_
    // while lowerWords_ still holds one entry.
    for (const std::u16string& w : words_) {
      if (w == word) {
        held = true;
        break;
      }
    }
    if (held) continue;
    lowerWords_.insert(toLower(word));
    words_.push_back(std::move(word));
  }
  return {};
}

AGPKeyword& SharedKeywords(EngineSession& session) {
  return sharedObject<AGPKeyword>(session.keywords);
}

std::u16string keywordFileRootName() {
  return StripSpacesAndSlashes(kProductName) + u".keyword";
}

}  // namespace vantorel
