/*
 * Compiles one control's template files into a single script function and writes it to the
 * control's compiled path. BuildTemplateScript merges the control's input files, then translates
 * either each session whose condition holds or, without sessions, the whole merged text. The
 * translation goes through ParseToScript into the run's TemplateCompileState, whose two builders
 * and text count grow across pieces until the function is wrapped and written. A translation
 * failure writes what was reached so far, with the message, and ends the run through
 * RaiseGenError. CheckCompiledNames refuses control ids that are no file name, and controls whose
 * function or file names match ignoring case.
 */
#include "generator/template_compiler.hpp"

#include <map>
#include <optional>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/text_files.hpp"
#include "foundation/value_conversion.hpp"
#include "foundation/value_format.hpp"
#include "generator/control_conditions.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_write_notices.hpp"
#include "generator/run_end.hpp"
#include "output/output_files.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/clock.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/file_cache.hpp"
#include "templates/script_translation.hpp"
#include "templates/section_expansion.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// Reads name from the current user's registry under the installation's general key, converted as a
// Boolean setting.
bool userOption(EngineSession& session, std::u16string_view name) {
  const Variant value = GetRegValue(session, Variant(u"HKCU"), Variant(installation().generalKey),
                                    Variant(std::u16string(name)));
  return toBool(ConvertSetting(value, Variant(u"Boolean")));
}

void appendLine(std::u16string& to, std::u16string_view line) {
  to += line;
  to += kCrLf;
}

void appendLine(AGPStringBuilder& to, std::u16string_view line) {
  to.appendText(line);
  to.appendText(kCrLf);
}

// A comment line of the compiled script. For example, SessValue "Header" of type "key" gives "'
// *** Start Session Header (key, " followed by the current date and ")".
std::u16string sessionMarker(std::u16string_view edge, const AGSessionFields& s) {
  return u"' *** " + std::u16string(edge) + u" Session " + s.SessValue + u" (" + s.SessType +
         u", " + formatDate(sys::nowAsOleDate()) + u")";
}

// The session's text as pieces to translate; none for a kind that has no text.
// Fails, saying why, unless the file holds the section. A session whose section is missing
// would compile into pages without its content, and the run would seem to have succeeded.
Expected<> sectionPresent(const AGPFileCache& cache, const std::u16string& file,
                          const std::u16string& section) {
  // The checks run in order: a missing file comes first, then a fault the cache kept for the file,
  // and only then a file that lacks the section.
  if (cache.find(file, section)) return {};
  std::u16string message = u"***Section \"" + section + u"\" of \"" + file + u"\" ";
  if (!cache.hasFile(file)) {
    message += u"cannot be read: the file is missing";
  } else if (const std::u16string* fault = cache.fault(file)) {
    message += u"is lost: " + *fault;
  } else {
    message += u"is not in the file";
  }
  return Failure{message + u"! Generation failed!"};
}

// For "key" the pieces are the named section, taken from the session's own file or else from the
// control's input files. For "include" there is one piece that calls IncludeFile at run time with
// SessValue and SessParm. Any other type gives no pieces.
templates::ExpandedSection sessionText(EngineSession& session, const AGPFileCache& cache,
                                       TemplateFolders& folders, const AGPControl& control,
                                       const AGSessionFields& s) {
  if (s.SessType == u"key") {
    const std::u16string& file = s.SessIFile.empty() ? control.CtrlIFiles() : s.SessIFile;
    // Only the control's input files are looked up after its extension folder is entered, as
    // mergeInputFiles also does; a session's own file is used as it stands.
    if (s.SessIFile.empty()) folders.enter(session, control.CtrlExt());
    if (Expected<> present = sectionPresent(cache, file, s.SessValue); !present) {
      // The failure comes back with one empty piece. The caller takes the failure before
      // translating, so translatePieces parses nothing.
      return {{std::u16string()}, std::move(present)};
    }
    return templates::expandSection(cache, file, s.SessValue);
  }
  if (s.SessType == u"include") {
    return {{u"<!--##=SYSTEMFUNCTIONS.IncludeFile(\"" + s.SessValue + u"\",\"" + s.SessParm +
             u"\")##-->\r\n"},
            {}};
  }
  return {};
}

// Translates the pieces until one fails; none once `failure` holds a message already.
void translatePieces(EngineSession& session, TemplateCompileState& state,
                     const std::vector<std::u16string>& pieces,
                     std::optional<std::u16string>& failure, NoticeList& tell) {
  // The check comes before each piece, so a failure that was set earlier, or one from an earlier
  // piece, leaves every remaining piece unparsed.
  for (const std::u16string& piece : pieces) {
    if (failure) return;
    if (Expected<> parsed = ParseToScript(session, state, piece, tell); !parsed)
      failure = std::move(parsed.failure().text);
  }
}

// A write that is not done, or an empty path, ends the run. The function reaches its end only when
// the compiled file was written.
void writeCompiled(EngineSession& session, OutputFolderNames& names,
                   const std::u16string& compiledPath, const std::u16string& text,
                   NoticeList& tell) {
  const std::u16string folder = fs::parentFolder(compiledPath);
  // A folder that cannot be made fails the write below, with its reason.
  if (!folder.empty()) static_cast<void>(fs::makeFolders(folder));
  if (compiledPath.empty() ||
      !tellOutputWrite(WriteOutputFile(session, compiledPath, text, false, names, nullptr), tell)) {
    RaiseGenError(session, productTitle() + u": Cannot write the compiled template " +
                               compiledPath + u". Generation aborted.");
  }
}

// The partial text, the message and a CR LF go to the compiled path. The outcome of that write is
// ignored, and the run ends with the message prefixed by the input path.
[[noreturn]] void failTranslation(EngineSession& session, OutputFolderNames& names,
                                  const std::u16string& compiledPath, const std::u16string& written,
                                  const std::u16string& inputPath, const std::u16string& message,
                                  NoticeList& tell) {
  // The author reads what was translated up to the fault next to the message.
  const std::u16string folder = fs::parentFolder(compiledPath);
  // A folder that cannot be made fails the write below, with its reason.
  if (!folder.empty()) static_cast<void>(fs::makeFolders(folder));
  if (!compiledPath.empty()) {
    tellOutputWrite(
        WriteOutputFile(session, compiledPath, written + message + u"\r\n", false, names, nullptr),
        tell);
  }
  RaiseGenError(session, inputPath + u": " + message);
}

}  // namespace

// The builders are made on first use, then emptied, and textCount is zeroed. This way the array
// size of the next function counts only its own texts.
void TemplateCompileState::reset() {
  if (!arrays) arrays = makeRef<AGPStringBuilder>();
  if (!body) body = makeRef<AGPStringBuilder>();
  arrays->clear();
  body->clear();
  textCount = 0;
}

// Builders that were never made give empty text rather than failing.
std::u16string TemplateCompileState::arrayText() const {
  return arrays ? toString(arrays->toString()) : std::u16string();
}

std::u16string TemplateCompileState::bodyText() const {
  return body ? toString(body->toString()) : std::u16string();
}

// Dots become underscores so the name can serve as a script identifier. For example, id "list"
// with tag ext ".asp" gives "ztExlist_asp".
std::u16string GetCtrlFuncName(const AGPControl& control) {
  return replaceAll(u"ztEx" + control.CtrlID() + control.CtrlTagExt(), u".", u"_");
}

// The name is refused, giving an empty path, when there is no cache folder or the name holds a
// separator. For example, "list" with ".asp" gives "list.asp.tpl" inside the cache folder.
std::u16string GetTplFileName(EngineSession& session, const AGPControl& control) {
  const std::u16string name = control.CtrlID() + control.CtrlTagExt() + u".tpl";
  if (session.templateCacheFolder.empty() || name.find_first_of(u"/\\") != std::u16string::npos) {
    return {};
  }
  return fs::joinInside(session.templateCacheFolder, name).value_or(std::u16string());
}

namespace {

// WriteTempTemplate, with the listing of the folders the run writes into.
std::u16string mergeInputFiles(EngineSession& session, TemplateFolders& folders,
                               std::u16string_view inputFiles, std::u16string_view extension,
                               OutputFolderNames& names, NoticeList& tell) {
  // With no folder there is no input. A single name is joined as it is, without an existence
  // check, and the caller checks that the file exists.
  const std::u16string& folder = folders.enter(session, extension);
  if (folder.empty()) return {};
  if (inputFiles.find(u',') == std::u16string_view::npos) {
    return fs::joinInside(folder, inputFiles).value_or(std::u16string());
  }
  std::u16string text;
  for (const std::u16string& entry : split(inputFiles, u",")) {
    const std::optional<std::u16string> path = fs::joinInside(folder, entry);
    // Entries that leave the folder, are empty (for example from a trailing comma) or do not exist
    // are skipped without a message.
    if (!path || entry.empty() || !fs::fileExists(*path)) continue;
    text += toString(ReadTextFile(Variant(*path)));
  }
  // The merged text needs the cache folder; without it the result is empty, which
  // BuildTemplateScript turns into "Error in merging".
  if (session.templateCacheFolder.empty()) return {};
  // Every multi-file control writes the same file name, so each merge overwrites the previous one.
  const std::u16string merged = fs::joinPath(session.templateCacheFolder, u"~tmp.tpl");
  static_cast<void>(fs::makeFolders(session.templateCacheFolder));
  if (!tellOutputWrite(WriteOutputFile(session, merged, text, false, names, nullptr), tell))
    return {};
  return merged;
}

}  // namespace

// The folder listing lives only for this call, so what the merge wrote is not kept anywhere.
std::u16string WriteTempTemplate(EngineSession& session, TemplateFolders& folders,
                                 std::u16string_view inputFiles, std::u16string_view extension,
                                 NoticeList& tell) {
  OutputFolderNames names;
  return mergeInputFiles(session, folders, inputFiles, extension, names, tell);
}

Expected<> ParseToScript(EngineSession& session, TemplateCompileState& state,
                         std::u16string_view text, NoticeList& tell) {
  // State that was never reset gets its builders here. An existing state is not cleared, so the
  // text keeps adding to it.
  if (!state.arrays) state.reset();
  Expected<> translated =
      templates::translateTemplateText(session, text, *state.arrays, *state.body, state.textCount);
  // The failure is told with the text it came from, and it is returned unchanged.
  if (!translated) templates::tellParseFailure(translated.failure(), text, tell);
  return translated;
}

void BuildTemplateScript(GenerationRun& run, const AGPControl& control,
                         const std::u16string& compiledPath) {
  // Both options are read from the registry anew for each compiled control.
  const bool showSession = userOption(run.session(), u"ShowSession");
  const bool showTime = userOption(run.session(), u"ShowSessionTime");
  // Session conditions on "ctrl" read the control being compiled.
  CurrentControlScope scope(run, Ref<AGPControl>(const_cast<AGPControl*>(&control)));
  NoticeList& tell = run.notices;

  const std::u16string inputPath = mergeInputFiles(run.session(), run.folders, control.CtrlIFiles(),
                                                   control.CtrlExt(), run.outputFolderNames, tell);
  // The merge gave no path, or the single named file does not exist.
  if (inputPath.empty() || !fs::fileExists(inputPath))
    RaiseGenError(run.session(),
                  u"Error in merging " + control.CtrlIFiles() + u". Generation aborted.");
  const std::u16string inputText = toString(ReadTextFile(Variant(inputPath)));

  TemplateCompileState& state = run.compileState;
  state.reset();
  // A failure the run went on after stops the first translation, as one of its own would.
  std::optional<std::u16string> failure;
  if (run.failure) failure = run.failure->text;
  const AGPSessions& sessions = *control.Sessions();
  // With sessions the pieces come from the file cache, and the merged inputText is translated only
  // when the control has no sessions.
  if (sessions.Count() >= 1) {
    for (const Ref<AGPSession>& session : sessions.items()) {
      const AGSessionFields& s = session->fields();
      Status(run.session()).Refresh();
      // A session whose condition fails adds nothing and does not advance the compile progress.
      if (EvalCtrlCond(run, s.SessCond)) {
        templates::ExpandedSection text =
            sessionText(run.session(), *run.fileCache, run.folders, control, s);
        // A failure from the section's lookup makes translatePieces parse nothing for this
        // session.
        if (!text.outcome) failure = std::move(text.outcome.failure().text);
        AGPStringBuilder& body = *state.body;
        if (showSession) appendLine(body, sessionMarker(u"Start", s));
        // Only a failure that this session's own translation raises gets the section prefix; one
        // from the run or from the lookup keeps its text.
        const bool failedBefore = failure.has_value();
        translatePieces(run.session(), state, text.pieces, failure, tell);
        // The line and column of a parse error count within the section: name it and its file.
        if (failure && !failedBefore && s.SessType == u"key") {
          failure = u"Section \"" + s.SessValue + u"\" of \"" +
                    (s.SessIFile.empty() ? control.CtrlIFiles() : s.SessIFile) + u"\": " + *failure;
        }
        if (showSession) appendLine(body, sessionMarker(u"End", s));
        if (showTime) {
          appendLine(body, u"ztStopTime = Timer");
          appendLine(body, u"ztSB.Append(\"*** " + s.SessValue +
                               u": \" & (ztStopTime-ztStartTime) & \" ms\")");
        }
        // The markers and timer lines are appended before this check, so the partial body that is
        // written includes them.
        if (failure) {
          failTranslation(run.session(), run.outputFolderNames, compiledPath, state.bodyText(),
                          inputPath, *failure, tell);
        }
        // The count runs across all controls of the run, one per translated session, against
        // compileProgressTotal.
        ++run.compileProgressCount;
        Status(run.session())
            .SetStatus(Variant(GetPercent(run.compileProgressCount, run.compileProgressTotal)));
      }
      Status(run.session()).Refresh();
    }
  } else {
    Status(run.session()).Refresh();
    if (Expected<> parsed = ParseToScript(run.session(), state, inputText, tell); !parsed)
      failure = std::move(parsed.failure().text);
    // On this path the file written next to the message is the untranslated input text, not a
    // partial body.
    if (failure)
      failTranslation(run.session(), run.outputFolderNames, compiledPath, inputText, inputPath,
                      *failure, tell);
  }

  const std::u16string name = GetCtrlFuncName(control);
  std::u16string fn;
  appendLine(fn, u"Function " + name + u"()");
  // The script's own flag decides whether a runtime error inside the function is passed over.
  appendLine(fn, u"If bHandleTemplateError Then On Error Resume Next");
  if (showTime) {
    appendLine(fn, u"Dim ztStartTime, ztStopTime");
    appendLine(fn, u"ztStartTime = Timer");
  }
  // The array is sized from the count of texts the translation gathered, so reset must run before
  // the first piece.
  appendLine(fn, u"Dim ztAr(" + toU16(state.textCount) + u")");
  appendLine(fn, u"Dim ztSB");
  appendLine(fn, u"Set ztSB = New StringBuilder");
  appendLine(fn, u"Call zt_SetLocale()");
  appendLine(fn, u"Dim SYSTEMFUNCTIONS");
  appendLine(fn, u"Set SYSTEMFUNCTIONS = New cSystemFunctions");
  appendLine(fn, u"Call zt_LoadCurrent()");
  // The array lines come before the body so that the body's statements run after them.
  appendLine(fn, state.arrayText());
  appendLine(fn, state.bodyText());
  // The function returns everything appended to ztSB.
  appendLine(fn, name + u" = ztSB.ToString()");
  appendLine(fn, u"Set SYSTEMFUNCTIONS = Nothing");
  appendLine(fn, u"End Function");
  writeCompiled(run.session(), run.outputFolderNames, compiledPath, fn, tell);
}

// Controls of type copy or folder (any case) are not compiled and are skipped.
Expected<> CheckCompiledNames(const AGPControls& controls) {
  std::map<std::u16string, const AGPControl*> functions;
  std::map<std::u16string, const AGPControl*> files;
  for (const Ref<AGPControl>& control : controls.items()) {
    const std::u16string type = toLower(control->CtrlType());
    if (type == u"copy" || type == u"folder") continue;
    const std::u16string file = control->CtrlID() + control->CtrlTagExt();
    // A name of "." or "..", or one holding a separator, would not stay a file inside the cache
    // folder, which GetTplFileName also refuses.
    if (file.empty() || file == u"." || file == u".." ||
        file.find_first_of(u"/\\") != std::u16string::npos) {
      return Failure{productTitle() + u": Control \"" + control->CtrlID() +
                     u"\" cannot be compiled: its id is no file name. Generation aborted."};
    }
    const std::u16string function = GetCtrlFuncName(*control);
    const auto clash = [&](const AGPControl& other, std::u16string_view what,
                           std::u16string_view name) {
      return Failure{productTitle() + u": Controls \"" + other.CtrlID() + other.CtrlTagExt() +
                     u"\" and \"" + file + u"\" compile to the same " + std::u16string(what) +
                     u" " + std::u16string(name) + u". Generation aborted."};
    };
    // The first control keeps a name, and a later one is reported against it. Because functions
    // are checked first, id "a_b" and id "a" with tag ext ".b" clash on "ztExa_b" before their
    // files differ.
    const auto [fnAt, fnNew] = functions.emplace(toLower(function), control.get());
    if (!fnNew) return clash(*fnAt->second, u"function", function);
    const auto [fileAt, fileNew] = files.emplace(toLower(file), control.get());
    if (!fileNew) return clash(*fileAt->second, u"file", file + u".tpl");
  }
  return {};
}

}  // namespace vantorel
