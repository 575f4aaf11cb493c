/*
 * Builds output file names from a control's fields and the project's naming settings, and finds
 * output folders among the folder controls. GetOutputFileName starts from the control's output
 * file, or its compat name, and shapes it by control type through FormatOutputName.
 * FormatOutputName passes the project's OutputNameType, OutputNameExt and OutputNameLCase to
 * ApplyNamePattern. GetOutputFileName then adds the compat version, the case and the extension.
 * Settings are read from the project's properties on every call.
 */
#include "generator/output_naming.hpp"

#include "agp/agp.hpp"
#include "foundation/setting_values.hpp"
#include "platform/text/case_fold.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

std::u16string projectSettingText(AGP& proj, std::u16string_view name) {
  const Variant* value = proj.properties().findValue(name);
  return value == nullptr ? std::u16string() : settingText(*value);
}

bool projectSettingFlag(AGP& proj, std::u16string_view name) {
  const Variant* value = proj.properties().findValue(name);
  // Text that is no Boolean counts as off, as an unset option does.
  return value != nullptr && settingAsBool(*value);
}

// Example: table "Orders", field "Id", page "list" and word "x_" give "x_Orders_Idlist" for
// prefix, "Orders_Idx_list" for infix and "Orders_Idlistx_" for suffix; any other type gives
// "Orders_Idlist" without the word.
std::u16string ApplyNamePattern(std::u16string_view tablePart, std::u16string_view fieldPart,
                                std::u16string_view page, std::u16string_view nameType,
                                std::u16string_view nameWord, bool lowerCase) {
  std::u16string unit(tablePart);
  if (!fieldPart.empty()) {
    unit += u'_';
    unit += fieldPart;
  }
  const std::u16string type = toLower(nameType);
  std::u16string result;
  if (type == u"prefix") {
    result.append(nameWord).append(unit).append(page);
  } else if (type == u"infix") {
    // With no table or field part, infix gives the page alone, without the word.
    if (!unit.empty()) result.append(unit).append(nameWord);
    result.append(page);
  } else if (type == u"suffix") {
    result.append(unit).append(page).append(nameWord);
  } else {
    result.append(unit).append(page);
  }
  return lowerCase ? toLower(result) : result;
}

std::u16string FormatOutputName(AGP& proj, std::u16string_view tablePart,
                                std::u16string_view fieldPart, std::u16string_view page) {
  return ApplyNamePattern(tablePart, fieldPart, page, projectSettingText(proj, u"OutputNameType"),
                          projectSettingText(proj, u"OutputNameExt"),
                          projectSettingFlag(proj, u"OutputNameLCase"));
}

std::u16string GetOutputFileName(AGP& proj, const AGPControl& control,
                                 std::u16string_view tablePart, std::u16string_view fieldPart) {
  const AGControlFields& c = control.fields();
  std::u16string base = c.CtrlOFile;
  std::u16string ext = proj.ResolveExt(c.CtrlOExt);
  if (projectSettingFlag(proj, u"AppCompat") && !c.CtrlOFileCompat.empty())
    base = c.CtrlOFileCompat;

  const std::u16string type = toLower(c.CtrlType);
  // A copy that names an output file skips the pattern but still gets the compat version, the case
  // and the extension below.
  if (type == u"copy") {
    // A copy keeps the name of what it copies, exactly as the control file lists it.
    if (c.CtrlOFile.empty()) return c.CtrlIFiles.empty() ? c.CtrlID : c.CtrlIFiles;
  } else if (type == u"other") {
    // The base goes in as the page part with no unit, so word "x_" and base "list" give "x_list"
    // for prefix but only "list" for infix.
    base = FormatOutputName(proj, u"", u"", base);
  } else if (type == u"table" || type == u"report") {
    base = FormatOutputName(proj, tablePart, u"", base);
  } else if (type == u"field") {
    base = FormatOutputName(proj, tablePart, fieldPart, base);
  }

  if (equalsNoCase(c.CtrlParm, u"usecompatversion"))
    base += projectSettingText(proj, u"AppCompatVersion");
  // Lowercased again here so that copies and unlisted types, which skip FormatOutputName, follow
  // the option too; the extension does as well.
  if (projectSettingFlag(proj, u"OutputNameLCase")) {
    base = toLower(base);
    ext = toLower(ext);
  }
  if (!ext.empty()) {
    base += u'.';
    base += ext;
  }
  return base;
}

std::u16string GetFolderById(const AGPControls& controls, std::u16string_view folderId) {
  for (const Ref<AGPControl>& control : controls.items()) {
    const AGControlFields& c = control->fields();
    if (equalsNoCase(c.CtrlType, u"folder") && equalsNoCase(c.CtrlID, folderId))
      return c.CtrlOFolder;
  }
  return {};
}

std::u16string GetOutputFolder(const AGPControls& controls, std::u16string_view folderId,
                               std::u16string_view defaultFolder) {
  // A named id that matches no folder control gives "", not the default folder.
  if (!folderId.empty()) return GetFolderById(controls, folderId);
  return std::u16string(defaultFolder);
}

}  // namespace vantorel
