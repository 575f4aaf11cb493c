// The script members of the control file and its sessions, the template parser, the caches,
// the output builder and the script host.
#include <utility>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "surface/element_markup.hpp"
#include "surface/install_table.hpp"
#include "surface/script_host_entries.hpp"
#include "surface/surface_tables.hpp"
#include "templates/control.hpp"
#include "templates/control_session.hpp"
#include "templates/control_sessions.hpp"
#include "templates/controls.hpp"
#include "templates/empty_model_list.hpp"
#include "templates/file_cache.hpp"
#include "templates/output_builder.hpp"
#include "templates/script_host.hpp"
#include "templates/stamp_cache.hpp"
#include "templates/template_parser.hpp"
#include "templates/user_script.hpp"

namespace vantorel::surface {

namespace {

// Each Load takes its element as markup text; markup that does not parse loads nothing. A
// control element whose values do not fit raises a type mismatch.
void loadControlMarkup(AGPControl& control, const Variant& xmlControl) {
  // The document is created here and passed to elementOfMarkup, and it stays alive through
  // control.Load, which reads the element taken from it.
  xml::Document doc;
  const xml::Node element = elementOfMarkup(doc, xmlControl);
  if (!element) return;
  // Load reports through Expected: on failure its text is moved into the raised error, so the
  // script sees the control's own message under a type mismatch; on success nothing is raised.
  if (Expected<> filled = control.Load(element); !filled) {
    raiseVbError(vberr::kTypeMismatch, std::move(filled.failure().text));
  }
}
// A session element is read the same way, and this wrapper raises no error: it ends after
// session.Load, whatever that call gives back.
void loadSessionMarkup(AGPSession& session, const Variant& xmlSession) {
  xml::Document doc;
  if (const xml::Node element = elementOfMarkup(doc, xmlSession)) session.Load(element);
}
// Returns an empty Variant in every case, whether or not the markup parsed.
Variant loadSessionsMarkup(AGPSessions& sessions, const Variant& xmlControl) {
  xml::Document doc;
  if (const xml::Node element = elementOfMarkup(doc, xmlControl)) sessions.Load(element);
  return Variant();
}

}  // namespace

// Registers each scriptable template class under the name that scripts use. Members that take
// markup or report into LastErrorText are bound to free functions whose first parameter is the
// object; the rest bind straight to C++ members. Because the function is noexcept, a throw from
// any builder step ends the program instead of escaping.
void installTemplateTables() noexcept {
  installTable<AGPControl>(u"AGPControl", [](ClassInfo& c) {
    using T = AGPControl;
    // get exposes a read-only property and prop pairs a getter with the setter after it; Sessions
    // is read-only, every Ctrl property is writable, and Load goes through loadControlMarkup.
    ClassBuilder<T>(c)
        .get<&T::Sessions>(u"Sessions")
        .prop<&T::CtrlID, &T::setCtrlID>(u"CtrlID")
        .prop<&T::CtrlType, &T::setCtrlType>(u"CtrlType")
        .prop<&T::CtrlOFile, &T::setCtrlOFile>(u"CtrlOFile")
        .prop<&T::CtrlOFileCompat, &T::setCtrlOFileCompat>(u"CtrlOFileCompat")
        .prop<&T::CtrlOExt, &T::setCtrlOExt>(u"CtrlOExt")
        .prop<&T::CtrlOFolder, &T::setCtrlOFolder>(u"CtrlOFolder")
        .prop<&T::CtrlOFolderID, &T::setCtrlOFolderID>(u"CtrlOFolderID")
        .prop<&T::CtrlIFiles, &T::setCtrlIFiles>(u"CtrlIFiles")
        .prop<&T::CtrlIFolder, &T::setCtrlIFolder>(u"CtrlIFolder")
        .prop<&T::CtrlCond, &T::setCtrlCond>(u"CtrlCond")
        .prop<&T::CtrlTagExt, &T::setCtrlTagExt>(u"CtrlTagExt")
        .prop<&T::CtrlParm, &T::setCtrlParm>(u"CtrlParm")
        .prop<&T::CtrlSpace, &T::setCtrlSpace>(u"CtrlSpace")
        .prop<&T::CtrlGen, &T::setCtrlGen>(u"CtrlGen")
        .prop<&T::CtrlExt, &T::setCtrlExt>(u"CtrlExt")
        .prop<&T::CtrlAction, &T::setCtrlAction>(u"CtrlAction")
        .prop<&T::CtrlOverwrite, &T::setCtrlOverwrite>(u"CtrlOverwrite")
        .prop<&T::CtrlRemark, &T::setCtrlRemark>(u"CtrlRemark")
        .method<&loadControlMarkup>(u"Load");
  });
  // The collection's product details and curIndex can only be read; adding, deleting and lookup
  // are methods.
  installTable<AGPControls>(u"AGPControls", [](ClassInfo& c) {
    using T = AGPControls;
    ClassBuilder<T>(c)
        .get<&T::curIndex>(u"curIndex")
        .get<&T::ProdDate>(u"ProdDate")
        .get<&T::ProdVersion>(u"ProdVersion")
        .get<&T::ProdDesc>(u"ProdDesc")
        .get<&T::ProdAuthor>(u"ProdAuthor")
        .method<&T::LoadControls>(u"LoadControls")
        .method<&T::AddControl>(u"AddControl")
        .method<&T::DeleteControl>(u"DeleteControl")
        .method<&T::ControlExist>(u"ControlExist")
        .method<&T::Count>(u"Count")
        .method<&T::Item>(u"Item");
  });
  installTable<AGPSession>(u"AGPSession", [](ClassInfo& c) {
    using T = AGPSession;
    ClassBuilder<T>(c)
        .prop<&T::SessType, &T::setSessType>(u"SessType")
        .prop<&T::SessValue, &T::setSessValue>(u"SessValue")
        .prop<&T::SessParm, &T::setSessParm>(u"SessParm")
        .prop<&T::SessIFile, &T::setSessIFile>(u"SessIFile")
        .prop<&T::SessCond, &T::setSessCond>(u"SessCond")
        .prop<&T::SessExt, &T::setSessExt>(u"SessExt")
        .prop<&T::SessAction, &T::setSessAction>(u"SessAction")
        .prop<&T::SessLocation, &T::setSessLocation>(u"SessLocation")
        .prop<&T::SessLocType, &T::setSessLocType>(u"SessLocType")
        .method<&loadSessionMarkup>(u"Load");
  });
  // The session list has no properties here, only methods, and its Load returns the Empty value
  // made in loadSessionsMarkup.
  installTable<AGPSessions>(u"AGPSessions", [](ClassInfo& c) {
    using T = AGPSessions;
    ClassBuilder<T>(c)
        .method<&loadSessionsMarkup>(u"Load")
        .method<&T::AddSession>(u"AddSession")
        .method<&T::ChangeSession>(u"ChangeSession")
        .method<&T::DeleteSession>(u"DeleteSession")
        .method<&T::SessionExist>(u"SessionExist")
        .method<&T::Count>(u"Count")
        .method<&T::Item>(u"Item");
  });
  // Of the parser's properties, only BlockID has a setter. Parse and GetSession are bound to the
  // parserParse and parserGetSession wrappers rather than to AGParser members.
  installTable<AGParser>(u"AGParser", [](ClassInfo& c) {
    using T = AGParser;
    ClassBuilder<T>(c)
        .get<&T::BlockType>(u"BlockType")
        .get<&T::BlockName>(u"BlockName")
        .get<&T::BlockValue>(u"BlockValue")
        .get<&T::BlockIndent>(u"BlockIndent")
        .prop<&T::BlockID, &T::setBlockID>(u"BlockID")
        .get<&T::Count>(u"Count")
        .method<&parserParse>(u"Parse")
        .method<&parserGetSession>(u"GetSession");
  });
  installTable<AGPFileCache>(u"AGPFileCache", [](ClassInfo& c) {
    using T = AGPFileCache;
    ClassBuilder<T>(c)
        .method<&T::Clear>(u"Clear")
        .method<&T::AddFile>(u"AddFile")
        .method<&T::GetSession>(u"GetSession");
  });
  installTable<AGPCache>(u"AGPCache", [](ClassInfo& c) {
    using T = AGPCache;
    ClassBuilder<T>(c)
        .method<&T::AddCache>(u"AddCache")
        .method<&T::DeleteCache>(u"DeleteCache")
        .method<&T::DeleteCacheGroup>(u"DeleteCacheGroup")
        .method<&T::DeleteAllCache>(u"DeleteAllCache")
        .method<&T::CheckCache>(u"CheckCache")
        .method<&T::GetCacheDate>(u"GetCacheDate")
        .method<&T::MatchCacheGroup>(u"MatchCacheGroup")
        .method<&T::WriteCacheFile>(u"WriteCacheFile");
  });
  // TemplateOutputBuilder is registered under the script name StringBuilder, so scripts reach it
  // by that name; its only property, Length, is read-only.
  installTable<TemplateOutputBuilder>(u"StringBuilder", [](ClassInfo& c) {
    ClassBuilder<TemplateOutputBuilder>(c)
        .method<&TemplateOutputBuilder::append>(u"Append")
        .method<&TemplateOutputBuilder::toString>(u"ToString")
        .method<&TemplateOutputBuilder::clear>(u"Clear")
        .get<&TemplateOutputBuilder::length>(u"Length");
  });
  installTable<AGUserScript>(u"AGUserScript", [](ClassInfo& c) {
    using T = AGUserScript;
    ClassBuilder<T>(c)
        .method<&T::AddUserModule>(u"AddUserModule")
        .method<&T::UserModuleExist>(u"UserModuleExist");
  });
  // Initialize, AddTemplateScript, AddUserCode, Validate, RunModule and BuildNewCode are bound to
  // the host wrappers. IsInitialized, NonEnglishLocale, Reset, ModuleExist and UserModuleExist
  // call the AGScript members directly.
  installTable<AGScript>(u"AGScript", [](ClassInfo& c) {
    using T = AGScript;
    ClassBuilder<T>(c)
        .method<&hostInitialize>(u"Initialize")
        .method<&T::IsInitialized>(u"IsInitialized")
        .method<&T::NonEnglishLocale>(u"NonEnglishLocale")
        .method<&T::Reset>(u"Reset")
        .method<&hostAddTemplateScript>(u"AddTemplateScript")
        .method<&hostAddUserCode>(u"AddUserCode")
        .method<&T::ModuleExist>(u"ModuleExist")
        .method<&T::UserModuleExist>(u"UserModuleExist")
        .method<&hostValidate>(u"Validate")
        .method<&hostRunModule>(u"RunModule")
        .method<&hostBuildNewCode>(u"BuildNewCode");
  });
  // defaultMember routes a call on the object itself, such as list(x), to Item, and enumerator
  // gives For Each loops the sequence from newEnum; Count and curName are read-only.
  installTable<EmptyModelList>(u"EmptyModelList", [](ClassInfo& c) {
    using T = EmptyModelList;
    ClassBuilder<T>(c)
        .get<&T::Count>(u"Count")
        .get<&T::curName>(u"curName")
        .method<&T::Seq>(u"Seq")
        .method<&T::Item>(u"Item")
        .method<&T::ExtensionExist>(u"ExtensionExist")
        .method<&T::ScriptItem>(u"ScriptItem")
        .defaultMember(u"Item")
        .enumerator<&T::newEnum>();
  });
}

}  // namespace vantorel::surface
