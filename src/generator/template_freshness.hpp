#pragma once
// Whether the compiled templates of a template set can be reused: each file a compiled template
// was built from is compared, by its stamp, with what the template's stamp cache recorded.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/variant.hpp"

namespace vantorel {

class AGPCache;
class AGPControl;
class EngineSession;
struct TemplateFolders;

// A file's stamp as the cache keeps it: its modification time (a date) and its size.
struct FileStamp {
  Variant date;
  Variant size;
};
// Nothing when the path is empty or names no file.
std::optional<FileStamp> fileStamp(const std::u16string& path);

// -1 when file does not exist (an empty path included), else the cache's verdict: 0 same
// stamp, 1 another stamp, 2 no entry.
std::int16_t IsFileChanged(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                           const std::u16string& file);
// Records the file's stamp in the cache when the file exists.
void CacheFileStamp(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                    const std::u16string& file);

// As IsFileChanged for an archive, which may be replaced within the second its stamp counts in
// by one of the same size: a same stamp is 1 as well when the archive's content differs from
// the one recorded with it, or none was.
std::int16_t IsArchiveChanged(AGPCache* cache, const std::u16string& group,
                              const std::u16string& key, const std::u16string& file);
// Records the archive's stamp and its content's fingerprint.
void CacheArchiveStamp(AGPCache* cache, const std::u16string& group, const std::u16string& key,
                       const std::u16string& file);

// Sets and returns the control's CtrlGen: True when its compiled template is missing, has no
// recorded stamp, or is older (to the second) than one of its input files, the files they
// include, or its "key" sessions' input files, read from the folders (the one of the control
// or session last looked at stays current; an extension's below the session's unpacked
// extensions). A missing input folder or file (or one named outside its folder) ends the run
// through RaiseGenError.
bool IsTplOutdated(EngineSession& session, TemplateFolders& folders, AGPCache* cache,
                   AGPControl& control);

}  // namespace vantorel
