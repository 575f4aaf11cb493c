/*
 * Reads and writes one "control" element through kAttributes, a table that pairs each lower-case
 * attribute name with a text or flag field of AGControlFields. tryLoad and save both walk that
 * table, so an attribute is read exactly when it is written. tryLoad fills a copy of the fields
 * and installs it only after every attribute has been accepted; then it appends the element's
 * sessions. save writes the attributes in table order and then one "session" child per session.
 * The input folder is normalised on the way in.
 */
#include "templates/control.hpp"

#include <string_view>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

namespace {

// Each entry sets exactly one of text and flag; the entries that set flag are the Boolean
// attributes.
struct ControlAttribute {
  std::u16string_view name;  // lower case
  const char* xmlName;
  std::u16string AGControlFields::*text = nullptr;
  bool AGControlFields::*flag = nullptr;
};

// CtrlGen has no entry, so it is never read from a file or written to one.
constexpr ControlAttribute kAttributes[] = {
    {u"id", "id", &AGControlFields::CtrlID},
    {u"type", "type", &AGControlFields::CtrlType},
    {u"ifiles", "ifiles", &AGControlFields::CtrlIFiles},
    {u"ifolder", "ifolder", &AGControlFields::CtrlIFolder},
    {u"ofile", "ofile", &AGControlFields::CtrlOFile},
    {u"ofilecompat", "ofilecompat", &AGControlFields::CtrlOFileCompat},
    {u"oext", "oext", &AGControlFields::CtrlOExt},
    {u"ofolder", "ofolder", &AGControlFields::CtrlOFolder},
    {u"ofolderid", "ofolderid", &AGControlFields::CtrlOFolderID},
    {u"cond", "cond", &AGControlFields::CtrlCond},
    {u"tagext", "tagext", &AGControlFields::CtrlTagExt},
    {u"parm", "parm", &AGControlFields::CtrlParm},
    {u"space", "space", nullptr, &AGControlFields::CtrlSpace},
    {u"extension", "extension", &AGControlFields::CtrlExt},
    {u"action", "action", &AGControlFields::CtrlAction},
    {u"overwrite", "overwrite", nullptr, &AGControlFields::CtrlOverwrite},
    {u"remark", "remark", &AGControlFields::CtrlRemark},
};

}  // namespace

namespace templates {

std::u16string normalizeInputFolder(std::u16string_view folder) {
  std::u16string out = replaceAll(folder, u"/", u"\\");
  // This test runs before front() and back() are used, so they never see an empty string. For
  // example, "//" becomes "\\" and then empty.
  if (out.find_first_not_of(u'\\') == std::u16string::npos) return {};
  // Only one separator is removed, so "\\x" becomes "\x\".
  if (out.front() == u'\\') out.erase(0, 1);
  if (out.back() != u'\\') out.push_back(u'\\');
  return out;
}

}  // namespace templates

AGPControl::AGPControl() : sessions_(makeRef<AGPSessions>()) {}

const ClassInfo& AGPControl::classInfo() const noexcept {
  return MemberTable<AGPControl>::get(u"AGPControl");
}

Expected<> AGPControl::Load(const xml::Node& element) {
  Expected<> loaded = tryLoad(element);
  // Only overflow is raised. An attribute fault comes back to the caller as a failure.
  if (!loaded && loaded.failure().number == vberr::kOverflow) loaded.failure().raise();
  return loaded;
}

Expected<> AGPControl::tryLoad(const xml::Node& element) {
  AGControlFields loaded = f_;
  // Cond and both flags fall back to their defaults when the element lacks them (empty, true,
  // true). Every other text field keeps the value it already had.
  loaded.CtrlCond.clear();
  loaded.CtrlSpace = true;
  loaded.CtrlOverwrite = true;
  for (const xml::Attribute attribute : element.attributes()) {
    const std::u16string name = toLower(xml::nameOf(attribute));
    // Names in the table are distinct, so each attribute matches at most one entry. An attribute
    // repeated in another case overwrites the earlier one.
    for (const ControlAttribute& a : kAttributes) {
      if (a.name != name) continue;
      const std::u16string value = xml::valueOf(attribute);
      if (a.flag) {
        const std::optional<bool> flag = xml::booleanText(value);
        if (!flag) {
          return Failure{u"the attribute \"" + std::u16string(a.name) + u"\" of control \"" +
                         loaded.CtrlID + u"\" is \"" + value +
                         u"\", neither true, false nor a number"};
        }
        loaded.*a.flag = *flag;
      } else if (a.text == &AGControlFields::CtrlIFolder) {
        loaded.CtrlIFolder = templates::normalizeInputFolder(value);
      } else {
        loaded.*a.text = value;
      }
    }
  }
  // The fields are replaced before the sessions are read. An overflow from the sessions therefore
  // leaves the new fields in place, together with the sessions appended so far.
  f_ = std::move(loaded);
  return sessions_->tryLoad(element);
}

void AGPControl::save(xml::Node& element) const {
  for (const ControlAttribute& a : kAttributes) {
    if (a.flag) {
      // Both flags are true unless the file says otherwise.
      if (!(f_.*a.flag)) element.append_attribute(a.xmlName) = "false";
      continue;
    }
    const std::u16string& value = f_.*a.text;
    // Id and type are always written, even when empty. Other empty text attributes are left out,
    // and a fresh control reads them back as empty.
    if (!value.empty() || a.name == u"id" || a.name == u"type") {
      element.append_attribute(a.xmlName) = toUtf8(value).c_str();
    }
  }
  for (const Ref<AGPSession>& session : sessions_->items()) {
    xml::Node child = element.append_child("session");
    session->save(child);
  }
}

}  // namespace vantorel
