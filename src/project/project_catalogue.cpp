/*
 * Holds the table of project settings, giving each setting's name and value type as text, and
 * built once on first call. It overwrites a fixed group of settings in a property bag with set
 * values, filling the XML encoding from the system charset only when it is empty. It also reads
 * the default date format as a 16-bit Integer, falling back to 0.
 */
#include "project/project_catalogue.hpp"

#include <cstdint>

#include "foundation/engine_session.hpp"
#include "foundation/locale_charset.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

// Compilation fails if the settings enumeration no longer counts 137, so this table and the
// enumeration must change together.
static_assert(kProjSettingCount == 137);

// A function-local static, built on first call and shared by reference afterwards.
const SettingCatalog& projectCatalog() {
  // Each row begins with the setting's name and its value type given as text: "String", "Boolean",
  // "Integer" or "Long".
  static const SettingCatalog catalog{
      {u"ProjName", u"String", false, 0, true, true},
      {u"ProjVar", u"String", false, 0, false, false},
      {u"MultiLanguage", u"Boolean", true, 1, true, true},
      {u"DefaultLanguageFile", u"String", true, 1, true, true},
      {u"LanguageFiles", u"String", true, 1, true, true},
      {u"SyncLog", u"String", false, 0, false, false},
      {u"AppCompat", u"Boolean", true, 1, true, true},
      {u"AppHeader", u"String", true, 1, true, true},
      {u"AppFooter", u"String", true, 1, true, true},
      {u"AppLogin", u"String", true, 1, true, true},
      {u"AppLogout", u"String", true, 1, true, true},
      {u"AppDefault", u"String", true, 1, true, true},
      {u"AppCssFolder", u"String", true, 1, false, true},
      {u"AppChartCssFile", u"String", true, 1, false, true},
      {u"AppExportMenu", u"Boolean", true, 1, true, true},
      {u"AppCompatVersion", u"Integer", true, 4, true, true},
      {u"AppRelatedProject", u"String", false, 0, true, true},
      {u"SQLQuote", u"String", false, 0, true, true},
      {u"CodePage", u"Long", true, 4, true, true},
      {u"LCID", u"Long", true, 4, true, true},
      {u"Cache", u"Boolean", true, 1, true, true},
      {u"IncFiles", u"String", false, 0, true, true},
      {u"IncVirtuals", u"String", false, 0, true, true},
      {u"CharSet", u"String", true, 1, true, true},
      {u"CSS", u"String", true, 1, true, true},
      {u"OutputNameType", u"String", true, 1, true, true},
      {u"OutputNameExt", u"String", true, 1, true, true},
      {u"OutputNameLCase", u"Boolean", true, 1, true, true},
      {u"BodyTitle", u"String", true, 1, true, true},
      {u"BodyFont", u"String", true, 1, true, true},
      {u"BodySize", u"String", true, 1, true, true},
      {u"BodyBgColor", u"String", true, 1, true, true},
      {u"BodyTextColor", u"String", true, 1, true, true},
      {u"BodyLnkColor", u"String", true, 1, true, true},
      {u"BodyVLnkColor", u"String", true, 1, true, true},
      {u"BodyALnkColor", u"String", true, 1, true, true},
      {u"BodyLeftMargin", u"Integer", true, 4, true, true},
      {u"BodyTopMargin", u"Integer", true, 4, true, true},
      {u"ApplicationTheme", u"String", true, 1, true, true},
      {u"HeaderColor", u"String", true, 1, true, true},
      {u"HeaderLogo", u"String", true, 1, true, true},
      {u"HeaderHeight", u"Integer", true, 4, true, true},
      {u"MenuColor", u"String", true, 1, true, true},
      {u"FooterColor", u"String", true, 1, true, true},
      {u"FooterFontColor", u"String", true, 1, true, true},
      {u"FooterText", u"String", true, 1, true, true},
      {u"TblWidth", u"String", true, 1, true, true},
      {u"TblPadding", u"Integer", true, 4, true, true},
      {u"TblBorder", u"Integer", true, 4, true, true},
      {u"TblSpacing", u"Integer", true, 4, true, true},
      {u"TblBgColor", u"String", true, 1, true, true},
      {u"TblHdrFontColor", u"String", true, 1, true, true},
      {u"TblHdrColor", u"String", true, 1, true, true},
      {u"TblAltColor", u"Boolean", true, 1, true, true},
      {u"TblAltColor1", u"String", true, 1, true, true},
      {u"TblAltColor2", u"String", true, 1, true, true},
      {u"Template", u"String", true, 1, true, true},
      {u"Destination", u"String", false, 0, true, true},
      {u"SecType", u"String", false, 0, true, true},
      {u"SecLoginID", u"String", false, 0, true, true},
      {u"SecPasswd", u"String", false, 0, true, true},
      {u"SecTbl", u"String", false, 0, true, true},
      {u"SecLoginIDFld", u"String", false, 0, true, true},
      {u"SecPasswdFld", u"String", false, 0, true, true},
      {u"SecEmailFld", u"String", false, 0, true, true},
      {u"SecForgetPwdPage", u"Boolean", false, 0, true, true},
      {u"SecChangePwdPage", u"Boolean", false, 0, true, true},
      {u"SecChangeEmail", u"Boolean", false, 0, true, true},
      {u"SecRegisterPage", u"Boolean", false, 0, true, true},
      {u"SecRegisterActivate", u"Boolean", true, 1, true, true},
      {u"SecRegisterActivateFld", u"String", false, 0, true, true},
      {u"SecRegisterEmail", u"Boolean", false, 0, true, true},
      {u"SecSenderEmail", u"String", false, 0, true, true},
      {u"SmtpServer", u"String", true, 1, true, true},
      {u"SmtpServerPort", u"Long", true, 4, true, true},
      {u"MemoCRLFReplace", u"Boolean", true, 1, true, true},
      {u"SessTimeOut", u"Integer", true, 4, true, true},
      {u"ServerScriptTimeout", u"Integer", true, 4, true, true},
      {u"defaultDateFormat", u"Integer", true, 1, true, true},
      {u"DateSeparator", u"String", true, 1, true, true},
      {u"XMLEncoding", u"String", true, 1, true, true},
      {u"RptColColor", u"String", true, 1, true, true},
      {u"RptGrpColor1", u"String", true, 1, true, true},
      {u"RptGrpColor2", u"String", true, 1, true, true},
      {u"RptGrpColor3", u"String", true, 1, true, true},
      {u"RptGrpColor4", u"String", true, 1, true, true},
      {u"RptGrpSummaryColor1", u"String", true, 1, true, true},
      {u"RptGrpSummaryColor2", u"String", true, 1, true, true},
      {u"RptGrpSummaryColor3", u"String", true, 1, true, true},
      {u"RptGrpSummaryColor4", u"String", true, 1, true, true},
      {u"RptPageTotalColor", u"String", true, 1, true, true},
      {u"RptGrandTotalColor", u"String", true, 1, true, true},
      {u"EditBackColor", u"String", true, 1, true, true},
      {u"EditForeColor", u"String", true, 1, true, true},
      {u"PagerBackColor", u"String", true, 1, true, true},
      {u"FooterBackColor", u"String", true, 1, true, true},
      {u"UploadPath", u"String", true, 1, true, true},
      {u"UseCss", u"Boolean", true, 1, true, true},
      {u"CssStyles", u"String", false, 0, true, true},
      {u"AutoSync", u"Boolean", false, 0, true, true},
      {u"CreateVDir", u"Boolean", false, 0, true, true},
      {u"AutoBrowse", u"Boolean", false, 0, true, true},
      {u"BodyStyle", u"String", false, 0, true, true},
      {u"OtherGenList", u"String", false, 0, true, true},
      {u"OtherGen", u"Boolean", false, 0, true, true},
      {u"OtherExpanded", u"Boolean", false, 0, true, true},
      {u"DynamicLoadDB", u"Boolean", true, 1, true, true},
      {u"OptionExplicit", u"Boolean", true, 1, true, true},
      {u"MD5Password", u"Boolean", true, 1, true, true},
      {u"CaseSensitivePassword", u"Boolean", true, 1, true, true},
      {u"ServerValidate", u"Boolean", true, 1, true, true},
      {u"ClientValidate", u"Boolean", true, 1, true, true},
      {u"RecPerPage", u"Integer", true, 4, true, true},
      {u"RecPerPageList", u"String", true, 1, true, true},
      {u"PrinterFriendly", u"Boolean", true, 1, true, true},
      {u"ExportHtml", u"Boolean", true, 1, true, true},
      {u"ExportWord", u"Boolean", true, 1, true, true},
      {u"ExportExcel", u"Boolean", true, 1, true, true},
      {u"ExportXml", u"Boolean", true, 1, true, true},
      {u"ExportCsv", u"Boolean", true, 1, true, true},
      {u"ExportEmail", u"Boolean", true, 1, true, true},
      {u"ExportType", u"String", true, 1, true, true},
      {u"RecPerRow", u"Integer", true, 4, true, true},
      {u"MultiDelete", u"Boolean", true, 1, true, true},
      {u"SortType", u"Integer", true, 4, true, true},
      {u"PagerStyle", u"Integer", true, 4, true, true},
      {u"TopPageLink", u"Boolean", true, 1, true, true},
      {u"BottomPageLink", u"Boolean", true, 1, true, true},
      {u"LinkOnLeft", u"Boolean", true, 1, true, true},
      {u"RepeatColumns", u"Integer", true, 4, true, true},
      {u"AppRootFolder", u"String", true, 1, true, true},
      {u"RecipientEmail", u"String", true, 1, true, true},
      {u"SMTPServerUsername", u"String", true, 1, true, true},
      {u"SMTPServerPassword", u"String", true, 1, true, true},
      {u"FavIcon", u"String", true, 1, true, true},
      {u"LoginOption", u"String", true, 1, true, true},
      {u"ChartMenuItems", u"Boolean", true, 1, true, true},
  };
  return catalog;
}

void applyProjectFixedValues(EngineSession& session, AGProperties& bag) {
  // Each assignment here replaces whatever the bag held, whether loaded from a file or set by the
  // host, so these settings always end up with the values below. Variant(u"") is a String holding
  // nothing, not an Empty variant.
  bag.setting(kProjIncFiles) = Variant(u"");
  bag.setting(kProjIncVirtuals) = Variant(u"");
  // Unlike its neighbours, this security setting is reset to the text "None" rather than to empty
  // text.
  bag.setting(kProjSecType) = Variant(u"None");
  bag.setting(kProjSecLoginID) = Variant(u"");
  bag.setting(kProjSecPasswd) = Variant(u"");
  bag.setting(kProjSecTbl) = Variant(u"");
  bag.setting(kProjSecLoginIDFld) = Variant(u"");
  bag.setting(kProjSecPasswdFld) = Variant(u"");
  // Booleans are stored as Boolean variants, matching the type this catalog gives these settings.
  bag.setting(kProjAutoSync) = Variant(true);
  bag.setting(kProjAutoBrowse) = Variant(false);
  bag.setting(kProjCreateVDir) = Variant(false);
  // A reference into the bag, so assigning to encoding below writes the setting in place.
  Variant& encoding = bag.setting(kProjXMLEncoding);
  // Compared as text, so Empty counts as empty.
  if (encoding.isEmpty() || (encoding.isString() && encoding.stringValue().empty())) {
    // Runs only when the encoding is missing; the session's systemCharset is read right after it
    // and becomes the stored value. An encoding that is already set is left untouched.
    InitLocaleCharset(session);
    encoding = Variant(session.systemCharset);
  }
  bag.setting(kProjOtherGen) = Variant(true);
  bag.setting(kProjLinkOnLeft) = Variant(false);
  // Stored as a 16-bit Integer variant, matching PagerStyle's "Integer" type in the catalog rather
  // than a Long.
  bag.setting(kProjPagerStyle) = Variant(static_cast<std::int16_t>(2));
  bag.setting(kProjMultiDelete) = Variant(false);
}

// Returns a 16-bit value to match the "Integer" type this catalog gives defaultDateFormat.
std::int16_t dateFormatSetting(AGProperties& bag) {
  const Variant& value = bag.setting(kProjDefaultDateFormat);
  // A number, or text holding one, that fits an Integer; anything else is format 0.
  std::int16_t format = 0;
  if (value.isNumericType() || value.isString()) {
    // For example, the text "3" or the number 3 gives 3, while "abc" leaves 0 and so does a number
    // too large for an Integer.
    if (const Expected<std::int16_t> number = tryToInteger(value)) format = *number;
  }
  return format;
}

}  // namespace vantorel
