/*
 * Loads a control file into AGPControls and writes it back. loadControlFile reads and parses the
 * file and checks that the root element's name begins with the product name. It then requires four
 * root attributes and builds the controls and warnings in local vectors, which replace the stored
 * ones only when the whole file loads. Failures carry kControlFileUnloadable or
 * kControlFileForeign. Controls are found by exact CtrlID through find, which returns the first
 * match. Item also accepts a position and records it in curIndex_. writeControlFile rebuilds the
 * document from the stored root name and attributes in the same order.
 */
#include "templates/controls.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "foundation/captions.hpp"
#include "foundation/installation.hpp"
#include "foundation/model_collection.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/text_position.hpp"

namespace vantorel {

namespace {

// This order fixes the index of each value in rootValues and its field in both load and write:
// date, version, desc, author.
constexpr const char* kRootAttributes[] = {"date", "version", "desc", "author"};
constexpr std::size_t kMaxControls = std::numeric_limits<std::int16_t>::max();

Failure unloadable(std::u16string why) {
  return Failure{std::move(why), kControlFileUnloadable};
}

Failure foreign(std::u16string why) {
  return Failure{std::move(why), kControlFileForeign};
}

// A root name must begin with this, and a file written before any load uses it as its root.
std::u16string productRootName() {
  return StripSpacesAndSlashes(installation().productName);
}

}  // namespace

const ClassInfo& AGPControls::classInfo() const noexcept {
  return MemberTable<AGPControls>::get(u"AGPControls");
}

bool AGPControls::LoadControls(const std::u16string& file) {
  // Only success is reported. loadControlFile gives the reason.
  return loadControlFile(file).ok();
}

Expected<> AGPControls::loadControlFile(const std::u16string& file) {
  // Warnings are cleared first, so a failed load never shows warnings from an earlier file.
  loadWarnings_.clear();
  const Expected<std::string> bytes = fs::readFile(file);
  if (!bytes) return unloadable(file + u": the file cannot be read");
  xml::Document doc;
  if (Expected<> parsed = xml::parseBuffer(doc, *bytes, xml::ReadMode::ExactWithProlog); !parsed) {
    parsed.failure().place.file = file;
    return unloadable(parsed.failure().located());
  }
  const xml::Node root = doc.document_element();
  const std::u16string rootName = xml::nameOf(root);
  const std::u16string product = productRootName();
  // The comparison is a case-insensitive prefix match. With product "Foo", the root "FOOSet"
  // passes, and "Fo" fails because the whole short name is compared.
  if (!equalsNoCase(std::u16string_view(rootName).substr(0, product.size()), product)) {
    // Unlike every later failure, a foreign root empties the controls. The stored root name and
    // attribute values stay.
    items_.clear();
    return foreign(file + u": the root element \"" + rootName + u"\" does not name the product \"" +
                   product + u"\"");
  }
  // Everything is read and checked before anything is replaced, so that a file with a fault
  // leaves the controls as they were.
  std::u16string rootValues[4];
  // All four attributes must be present; an empty value counts as present.
  for (std::size_t i = 0; i < 4; ++i) {
    const xml::Attribute a = root.attribute(kRootAttributes[i]);
    if (!a) {
      return unloadable(file + u":" + xml::elementPlace(*bytes, root) +
                        u": the root element lacks the attribute \"" +
                        fromAscii(kRootAttributes[i]) + u"\"");
    }
    rootValues[i] = xml::valueOf(a);
  }
  std::vector<Ref<AGPControl>> loaded;
  std::vector<std::u16string> warnings;
  // Maps each non-empty id to the first element that used it; the warning about a repeat reports
  // that element's position.
  std::unordered_map<std::u16string, xml::Node> ids;
  for (const xml::Node child : root.children()) {
    if (!xml::isElementNamed(child, u"control")) continue;
    // Positions are counted only for a message, never for every control of a large file.
    const auto at = [&](const xml::Node& node) {
      return file + u":" + xml::elementPlace(*bytes, node) + u": ";
    };
    // The check runs before adding, so at most 32767 controls load.
    if (loaded.size() >= kMaxControls) return unloadable(at(child) + u"more than 32767 controls");
    auto control = makeRef<AGPControl>();
    if (Expected<> filled = control->tryLoad(child); !filled) {
      // An attribute's fault is placed at its control; too many sessions, a count, is the
      // file's.
      const Failure& f = filled.failure();
      return unloadable((f.number == vberr::kOverflow ? file + u": " : at(child)) + f.text);
    }
    // Both controls are kept; look-ups by id find the first, so the second is worth a
    // warning. Compiled names that clash are refused before a run compiles anything.
    const std::u16string& id = control->CtrlID();
    if (!id.empty()) {
      // emplace keeps the first mapping when an id repeats. Controls with empty ids are never
      // compared.
      const auto [first, fresh] = ids.emplace(id, child);
      if (!fresh) {
        warnings.push_back(
            at(child) + u"the control id \"" + id + u"\" is used twice (first at " +
            xml::elementPosition(*bytes, first->second) + u"); look-ups by id find the first");
      }
    }
    loaded.push_back(std::move(control));
  }
  // Only here, after every control has loaded, are the stored controls, warnings and root values
  // replaced.
  items_ = std::move(loaded);
  loadWarnings_ = std::move(warnings);
  rootName_ = rootName;
  prodDate_ = std::move(rootValues[0]);
  prodVersion_ = std::move(rootValues[1]);
  prodDesc_ = std::move(rootValues[2]);
  prodAuthor_ = std::move(rootValues[3]);
  return {};
}

std::optional<std::size_t> AGPControls::find(const std::u16string& sId) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->CtrlID() == sId) return i;
  }
  return std::nullopt;
}

bool AGPControls::AddControl(const Ref<AGPControl>& ctrl) {
  if (!ctrl) raiseVbError(vberr::kObjectVariableNotSet);
  // A control whose id is already present is refused. An empty id is refused too if a stored
  // control has an empty id.
  if (find(ctrl->CtrlID())) return false;
  // Too many controls raise an error rather than returning false.
  if (items_.size() >= kMaxControls) raiseVbError(vberr::kOverflow);
  auto copy = makeRef<AGPControl>();
  AGControlFields& to = copy->fields();
  to = ctrl->fields();
  // The stored copy always starts with CtrlGen false and no remark. It gets a fresh session list.
  to.CtrlGen = false;
  to.CtrlRemark.clear();
  for (const Ref<AGPSession>& session : ctrl->Sessions()->items()) {
    // This sets the extension on the caller's own session objects. AddSession then stores copies,
    // with an empty loc and loctype.
    session->setSessExt(ctrl->CtrlExt());
    copy->Sessions()->AddSession(session, u"", u"");
  }
  items_.push_back(std::move(copy));
  return true;
}

bool AGPControls::DeleteControl(const std::u16string& sId) {
  const std::optional<std::size_t> at = find(sId);
  if (!at) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool AGPControls::ControlExist(const std::u16string& sId) const {
  return find(sId).has_value();
}

Ref<AGPControl> AGPControls::Item(const Variant& Index) {
  // When itemPosition reads Index as a position, it is used as one, and 0 gives nothing. Otherwise
  // only a string is looked up as an id. Either hit records its 1-based position in curIndex_.
  if (const std::optional<std::int32_t> position = itemPosition(Index, Count())) {
    if (*position == 0) return nullptr;
    curIndex_ = static_cast<std::int16_t>(*position);
    return items_[static_cast<std::size_t>(*position - 1)];
  }
  if (Index.type() != VarType::String) return nullptr;
  const std::optional<std::size_t> at = find(Index.stringValue());
  if (!at) return nullptr;
  curIndex_ = static_cast<std::int16_t>(*at + 1);
  return items_[*at];
}

Expected<> AGPControls::writeControlFile(const std::u16string& file) const {
  xml::Document doc;
  xml::Node declaration = doc.append_child(xml::kDeclarationNode);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  // Before any load, rootName_ is empty, so the product name is used.
  const std::u16string rootName = rootName_.empty() ? productRootName() : rootName_;
  xml::Node root = doc.append_child(toUtf8(rootName).c_str());
  const std::u16string* values[] = {&prodDate_, &prodVersion_, &prodDesc_, &prodAuthor_};
  // All four attributes are written, even empty ones, because loadControlFile refuses a root
  // without them.
  for (std::size_t i = 0; i < 4; ++i) {
    root.append_attribute(kRootAttributes[i]) = toUtf8(*values[i]).c_str();
  }
  for (const Ref<AGPControl>& control : items_) {
    xml::Node element = root.append_child("control");
    control->save(element);
  }
  return xml::saveFileAtomic(file, doc, xml::Encoding::Utf8, xml::Layout::Indented);
}

}  // namespace vantorel
