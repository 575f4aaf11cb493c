#pragma once
// The project file read as it streams past: the root's start tag first (for the version and
// converter checks), then every element placed into the model as soon as its start tag is
// read. Only the small parts whose content is needed whole (custom scripts, extension settings,
// menus) are kept as element trees, each until its end tag; nothing holds the whole document.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/xml/pull_parser.hpp"
#include "platform/xml/streamed_text.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel {

class AGP;
class LoadNotes;
struct TableProgress;

// The number of read's failure when the model cannot take an element of the file; every other
// failure refuses the file's text.
inline constexpr std::int32_t kElementRefused = 1000;

class ProjectFileStream {
 public:
  // Reads up to the root's start tag; the failure when the file cannot be read or is refused
  // before it. A refusal is placed by line and column from the start of the file (the file itself
  // left for the caller to name); its bytes being no text of their encoding fail with
  // kEncodingFault, a file that cannot be read with kUnreadableText (xml_text.hpp).
  Expected<> open(const std::u16string& path);
  const char* rootName() const { return parser_->name(); }
  std::size_t rootOffset() const { return parser_->offset(); }
  std::span<const xml::AttributeView> rootAttributes() const { return parser_->attributes(); }
  std::string_view text() const { return text_->text(); }

  // Reads the rest into the project. `database` is called when the first "Database" element
  // below the root starts, with the number of nodes it holds (for the progress display, which
  // `tables` then counts on). The menus below the root are handed to `menus` at the end, as an
  // element named as the root with the menu elements below it. The failure when the file is
  // refused on the way, or, numbered kElementRefused, when the model cannot take an element:
  // the reading stops there, `notes` at the element.
  Expected<> read(AGP& project, LoadNotes& notes, TableProgress& tables,
                  const std::function<void(std::size_t)>& database,
                  const std::function<void(const xml::Node&)>& menus);

 private:
  Failure failure(std::u16string description, std::size_t offset) const;
  // The next event with everything it was read from checked; Error when the text was refused.
  xml::PullParser::Event next(Expected<>& failed);

  std::unique_ptr<xml::StreamedText> text_;
  std::optional<xml::PullParser> parser_;
};

}  // namespace vantorel
