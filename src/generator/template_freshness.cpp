/*
 * Decides whether a control's compiled template must be rebuilt, and reads and records file stamps
 * in the template stamp cache for that test and for others. fileStamp gives a file's date and
 * size. IsFileChanged and CacheFileStamp check and record that stamp under a group and key. The
 * archive pair also keeps a content fingerprint in a parallel group. IsTplOutdated reads the
 * compiled template's stored stamp from the "tpl" group and has OutdatedTest compare it, as text,
 * with the stamps of the control's input files, their includes and its key sessions' input files;
 * a missing file ends the run.
 */
#include "generator/template_freshness.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/text_files.hpp"
#include "foundation/value_format.hpp"
#include "generator/generation_extensions.hpp"
#include "generator/run_end.hpp"
#include "generator/template_compiler.hpp"
#include "generator/template_folders.hpp"
#include "generator/template_loading.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/clock.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "templates/control.hpp"
#include "templates/control_session.hpp"
#include "templates/stamp_cache.hpp"

namespace vantorel {

namespace {

// Declared noreturn, so callers go on as if the run had ended here and need no value after the
// call.
[[noreturn]] void missing(EngineSession& session, const TemplateFolders& folders,
                          std::u16string_view name) {
  RaiseGenError(session, u"Missing \"" + std::u16string(name) + u"\" in template folder \"" +
                             folders.templateFolder + u"\". Generation aborted.");
}

// A template name that climbs out of its folder is refused as plainly as a missing one.
[[noreturn]] void outside(EngineSession& session, std::u16string_view name) {
  RaiseGenError(session, productTitle() + u": Template file \"" + std::u16string(name) +
                             u"\" leads outside its folder! Generation aborted.");
}

// The entry is trimmed before joining, but a refusal shows it as written.
std::u16string sourcePath(EngineSession& session, const std::u16string& folder,
                          std::u16string_view entry) {
  const std::u16string_view name = trimBlanks(entry);
  const std::optional<std::u16string> path = fs::joinInside(folder, name);
  if (!path) outside(session, entry);
  return *path;
}

// An empty extension means the template set's own folder; any other is resolved below the
// session's extension work folder.
std::u16string extensionFolder(EngineSession& session, const TemplateFolders& folders,
                               const std::u16string& extension) {
  if (extension.empty()) return folders.templateFolder;
  const std::optional<std::u16string> folder =
      fs::joinInside(session.extensionWorkFolder, extension);
  if (!folder) outside(session, extension);
  return *folder;
}

// Holds the compiled template's stamp as text, so every comparison is between formatted stamps
// rather than between dates.
class OutdatedTest {
 public:
  OutdatedTest(EngineSession& session, const TemplateFolders& folders, std::u16string compiledStamp)
      : session_(session), folders_(folders), compiledStamp_(std::move(compiledStamp)) {}

  // True when path (which must exist) or a file it includes is newer than the compiled one.
  bool newer(const std::u16string& path, std::u16string_view shownName) {
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (!stamp) missing(session_, folders_, shownName);
    if (later(*stamp)) return true;
    // Only the includes this file names directly are checked; the included files' own includes are
    // not read.
    const std::u16string includes = GetIncludeFiles(toString(ReadTextFile(Variant(path))));
    if (includes.empty()) return false;
    for (const std::u16string& name : split(includes, u",")) {
      const std::optional<FileStamp> included =
          fileStamp(GetTemplateFilePath(session_, folders_, name));
      if (!included) missing(session_, folders_, name);
      if (later(*included)) return true;
    }
    return false;
  }

 private:
  bool later(const FileStamp& stamp) const {
    // Strictly greater, so an input stamped exactly like the compiled file counts as current.
    return toString(FormatDateStamp(stamp.date)) > compiledStamp_;
  }

  EngineSession& session_;
  const TemplateFolders& folders_;
  std::u16string compiledStamp_;
};

}  // namespace

// Both the modification time and the size must be readable, else nothing is returned.
std::optional<FileStamp> fileStamp(const std::u16string& path) {
  if (path.empty() || !fs::fileExists(path)) return std::nullopt;
  const auto modified = fs::modifiedTime(path);
  const auto size = fs::fileSize(path);
  if (!modified || !size) return std::nullopt;
  // Sizes up to 2147483647 are kept as a 32-bit integer; a larger one, say 3 GB, becomes a double
  // so it is not truncated.
  Variant sizeValue = *size <= 0x7fffffffu ? Variant(static_cast<std::int32_t>(*size))
                                           : Variant(static_cast<double>(*size));
  return FileStamp{Variant::date(sys::toOleDate(*modified)), std::move(sizeValue)};
}

std::int16_t IsFileChanged(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                           const std::u16string& file) {
  const std::optional<FileStamp> stamp = fileStamp(file);
  // Checked before the cache, so a missing file reports -1 even when no cache is given.
  if (!stamp) return -1;
  // Outside a run there is no cache, so nothing was recorded.
  if (!cache) return 2;
  return cache->CheckCache(Variant(group), Variant(key), stamp->date, stamp->size);
}

void CacheFileStamp(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                    const std::u16string& file) {
  if (!cache) return;
  if (const std::optional<FileStamp> stamp = fileStamp(file)) {
    cache->AddCache(Variant(group), Variant(key), stamp->date, stamp->size);
  }
}

namespace {

// The archive's content fingerprints are kept beside its stamps, in a group of their own.
std::u16string contentGroup(const std::u16string& group) {
  // For example, group "arc" keeps its fingerprints in "arccontent".
  return group + u"content";
}

// The file's size and the 64-bit FNV-1a hash of its bytes, as text; nothing for a file that
// cannot be read.
std::optional<std::u16string> contentFingerprint(const std::u16string& path) {
  const Expected<std::string> bytes = fs::readFile(path);
  if (!bytes) return std::nullopt;
  // The 64-bit FNV-1a offset basis and prime; each byte is XORed in, then multiplied.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : *bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string text = fromUtf8(std::to_string(bytes->size())) + u":";
  // Sixteen hex digits, most significant first, zero padded; an empty file gives "0:" and the
  // unchanged basis in hex.
  for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(hash >> shift) & 0xF];
  return text;
}

}  // namespace

std::int16_t IsArchiveChanged(AGPCache* cache, const std::u16string& group,
                              const std::u16string& key, const std::u16string& file) {
  const std::int16_t stamped = IsFileChanged(cache, group, key, file);
  // Only a matching stamp goes on to the content test; -1, 1 and 2 pass through. A 0 also implies
  // a cache was given, since IsFileChanged returns 2 without one.
  if (stamped != 0) return stamped;
  const std::optional<FileStamp> stamp = fileStamp(file);
  const std::optional<std::u16string> content = contentFingerprint(file);
  // An archive that cannot be read again counts as changed.
  if (!stamp || !content) return 1;
  // The fingerprint sits in the size slot of the content group; a differing fingerprint and a
  // missing entry both give 1.
  return cache->CheckCache(Variant(contentGroup(group)), Variant(key), stamp->date,
                           Variant(*content)) == 0
             ? 0
             : 1;
}

void CacheArchiveStamp(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                       const std::u16string& file) {
  if (!cache) return;
  const std::optional<FileStamp> stamp = fileStamp(file);
  const std::optional<std::u16string> content = contentFingerprint(file);
  // Either both records are written or neither, so the stamp and content groups stay in step.
  if (!stamp || !content) return;
  cache->AddCache(Variant(group), Variant(key), stamp->date, stamp->size);
  cache->AddCache(Variant(contentGroup(group)), Variant(key), stamp->date, Variant(*content));
}

bool IsTplOutdated(EngineSession& session, TemplateFolders& folders, AGPCache* cache,
                   AGPControl& control) {
  // Cleared first, so a control found current by an early return is left with CtrlGen false.
  control.setCtrlGen(false);
  folders.currentSourceFolder = extensionFolder(session, folders, control.CtrlExt());

  const std::u16string_view inputFolder = trimBlanks(control.CtrlIFolder());
  if (!inputFolder.empty() &&
      !fs::folderExists(sourcePath(session, folders.currentSourceFolder, control.CtrlIFolder()))) {
    // The name reported is the control's input folder as written, untrimmed.
    missing(session, folders, control.CtrlIFolder());
  }

  const std::u16string compiled = GetTplFileName(session, control);
  // Without a cache the stored value is a Date, which the next test treats as no recorded stamp,
  // so every control is rebuilt.
  const Variant stored =
      !cache ? Variant::date(0.0)
             : cache->GetCacheDate(Variant(u"tpl"), Variant(fs::fileNameOf(compiled)));
  // No recorded stamp (after a purge) or no compiled file: nothing to compare with.
  if (stored.type() == VarType::Date || !fs::fileExists(compiled)) {
    control.setCtrlGen(true);
    return true;
  }
  // A control with a stamped compiled file and no input files is current; its key sessions are not
  // checked.
  if (control.CtrlIFiles().empty()) return false;

  OutdatedTest test(session, folders, toString(stored));
  bool outdated = false;
  // Stops at the first newer file; later entries are not checked, so a missing later file goes
  // unreported.
  for (const std::u16string& entry : split(control.CtrlIFiles(), u",")) {
    if (test.newer(sourcePath(session, folders.currentSourceFolder, entry), entry)) {
      outdated = true;
      break;
    }
  }
  if (!outdated) {
    // Key sessions are checked only when the control's own files are all current.
    for (const Ref<AGPSession>& keySession : control.Sessions()->items()) {
      if (keySession->SessType() != u"key") continue;
      folders.currentSourceFolder = extensionFolder(session, folders, keySession->SessExt());
      // The folder has already been switched, so even a session without an input file leaves its
      // folder current.
      if (keySession->SessIFile().empty()) continue;
      std::u16string path =
          sourcePath(session, folders.currentSourceFolder, keySession->SessIFile());
      // An extension's session may rely on the template set's copy of its input file.
      if (folders.currentSourceFolder != folders.templateFolder && !fs::fileExists(path)) {
        // If neither copy exists, newer ends the run naming the session's input file.
        path = sourcePath(session, folders.templateFolder, keySession->SessIFile());
      }
      if (test.newer(path, keySession->SessIFile())) {
        outdated = true;
        break;
      }
    }
  }
  control.setCtrlGen(outdated);
  return outdated;
}

}  // namespace vantorel
