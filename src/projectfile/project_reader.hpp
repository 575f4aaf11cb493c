#pragma once
// The project file reader: AGP.Load with its version and extension checks, the refused conversion,
// the recursive node reader that fills the model, and the small attribute accessors that
// language-file generation shares.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/notice.hpp"
#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel {

class AGP;
class AGProperties;
class EngineSession;

// 2 when a's major part is newer, 1 when its minor part is, -1 when one of the first three
// parts is older, else 0. A part the comparison reaches that is no 16-bit whole number fails
// with type mismatch (13).
Expected<std::int16_t> CompareVersion(std::u16string_view a, std::u16string_view b);

// The value of the first attribute whose name equals name without regard to case; "" when none.
std::u16string GetNodeAttribNoCase(const xml::Node& node, std::u16string_view name);
// The attribute of exactly that name as text; "" when the node is unset or lacks it.
Variant GetNodeAttribute(const xml::Node& node, std::u16string_view name);
// Adds or replaces the attribute; does nothing for an unset node.
void SetNodeAttribute(xml::Node node, std::u16string_view name, const Variant& value);

// Copies an element's attributes into the bag: declared FileSave settings converted to their
// types, unknown names declared as saved settings (typed by the custom settings file on the
// project element) so that a later save writes them back unchanged.
void LoadNodeAttribs(EngineSession& session, const xml::Node& node, AGProperties& props);

// Reads the children of one element into the model (model elements, then extension elements);
// fails, having read what came before, where the model cannot take what the element holds.
Expected<> LoadProjectNode(AGP& project, const xml::Node& node);

// The text after the last "." of the path's file name; nothing when the name has no ".".
std::optional<std::u16string> projectFileExtension(std::u16string_view path);

// Asked, with the question's text, when the live schema differs from the project: True keeps
// the project's definition, False updates it from the database.
using KeepOldDefinition = std::function<bool(const std::u16string& question)>;

// Whether the load runs the schema check the project asks for (AutoSync). A caller that checks
// and synchronises in the open itself skips it.
enum class LoadSchemaCheck { AsProjectAsks, Skip };

// What a load went on past, for its caller to warn the user of.
struct ProjectLoadWarnings {
  // The database of a project that asks for the synchronisation check could not be read, and
  // the load went on without the check: the warning's text; empty when it was read.
  std::u16string unreadableDatabase;

  bool any() const noexcept { return !unreadableDatabase.empty(); }
};

// A project file's load: how it ended, what the user is to be warned of, and the answer of its
// schema check (True keeps the project's definition), which decides whether the project's next
// generation reuses its compiled templates; nothing when the load ran no check. Its notices are
// what it told as it went (notes on the file, a keyword or custom settings file that did not
// load, a synchronisation log not written), in their order.
struct ProjectLoad {
  Expected<> outcome;
  ProjectLoadWarnings warnings;
  std::optional<bool> keepAnswer;
  NoticeList notices;
};

// AGP.Load: reads the project file into the project; what was read before a failure stays in
// the model. The file itself is only read. The load's notices are shown by show as they come,
// among its questions; without one, each is handed to the session's list. What else the user is
// to be warned of is returned, for the caller to show. The keep-or-update question goes to
// keepOld (without one, the definition is kept).
ProjectLoad readProjectFile(AGP& project, const std::u16string& projFile,
                            const KeepOldDefinition& keepOld = {},
                            LoadSchemaCheck check = LoadSchemaCheck::AsProjectAsks,
                            NoticeList::Show show = {});

}  // namespace vantorel
