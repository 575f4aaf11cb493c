/*
 * Keeps a list of cache entries, each holding a group, a key, a date stamp and a size text, and
 * stores it as cache.xml in a per-template-set folder under the user's documents. The constructor
 * builds that folder path, creating folders as needed, and loads the file when it exists. Entries
 * are looked up by group and key, both compared without case. The member functions change the list
 * in memory only; WriteCacheFile writes the whole list back. Folders that cannot be made, a
 * blocking file that cannot be moved, a failed write or an add past the entry limit raise VB
 * errors.
 */
#include "templates/stamp_cache.hpp"

#include <limits>
#include <optional>
#include <string_view>

#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/locale_charset.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/clock.hpp"
#include "platform/sys/folders.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

namespace {

// The entry count is capped at the largest 16-bit signed value, 32767.
constexpr std::size_t kMaxEntries = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

void makeFolder(const std::u16string& path) {
  if (!fs::makeFolders(path)) {
    raiseVbError(vberr::kPathNotFound, u"Cannot create the folder " + path);
  }
}

// The current local time as 14 digits, YYYYMMDDHHNNSS.
std::u16string stampDigits() {
  const DateParts p = splitDate(sys::nowAsOleDate());
  std::u16string out;
  // The year is padded to 4 digits and every other part to 2, so month 7 gives 07 and the result
  // is always 14 digits.
  const int parts[] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
  for (std::size_t i = 0; i < 6; ++i) {
    out += toString(PadZero(Variant(static_cast<std::int32_t>(parts[i])),
                            Variant(std::int32_t{i == 0 ? 4 : 2})));
  }
  return out;
}

void appendAttribute(std::string& out, const char* name, std::u16string_view value) {
  out += name;
  out += "=\"";
  // The value is escaped byte by byte in UTF-8; only &, < and the double quote are replaced, and
  // each attribute is followed by a space.
  for (const char ch : toUtf8(value)) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(ch);
    }
  }
  out += "\" ";
}

}  // namespace

std::u16string templateCacheFolder(EngineSession& session, const TemplateInUse& set) {
  // The session's documents folder comes first and the system's is the fallback; with neither, a
  // VB error is raised.
  std::u16string documents(trimBlanks(session.myDocumentsFolder));
  if (documents.empty()) documents = sys::documentsFolder();
  if (documents.empty()) {
    raiseVbError(vberr::kPathNotFound, u"There is no documents folder for the template cache");
  }
  // The result is <documents>/<product name>/Templates/<set name>/cache, and each level is created
  // when missing.
  const std::u16string userData =
      fs::joinPath(documents, StripSpacesAndSlashes(installation().productName));
  makeFolder(userData);
  const std::u16string templates = fs::joinPath(userData, u"Templates");
  makeFolder(templates);
  const std::u16string name = StripSpacesAndSlashes(set.workName());
  // An empty work name puts the cache directly under Templates; otherwise joinInside gives nothing
  // when the name would lead outside Templates, and that raises an error.
  const std::optional<std::u16string> folder =
      name.empty() ? std::optional<std::u16string>(templates) : fs::joinInside(templates, name);
  if (!folder) {
    raiseVbError(vberr::kPathNotFound,
                 u"The template name \"" + set.name + u"\" leads out of " + templates);
  }
  if (!fs::folderExists(*folder)) {
    // A file in the folder's place is kept under a dated name rather than lost.
    if (fs::fileExists(*folder)) {
      // A failed rename raises a permission-denied error carrying the rename's text.
      if (Expected<> moved = fs::renamePath(*folder, *folder + u"." + stampDigits()); !moved) {
        raiseVbError(vberr::kPermissionDenied, moved.failure().text);
      }
    }
    makeFolder(*folder);
  }
  const std::u16string cache = fs::joinPath(*folder, u"cache");
  makeFolder(cache);
  return cache;
}

AGPCache::AGPCache(const Ref<EngineSession>& session)
    : AGPCache(*session, UsersTemplateSet(*session)) {}

AGPCache::AGPCache(EngineSession& session, const TemplateInUse& set)
    : session_(&session),
      cacheFile_(fs::joinPath(templateCacheFolder(session, set), u"cache.xml")) {
  // Without a cache file, the list starts empty; building cacheFile_ has already created the
  // folders.
  if (fs::fileExists(cacheFile_)) LoadCacheFile();
}

AGPCache::~AGPCache() = default;

const ClassInfo& AGPCache::classInfo() const noexcept {
  return MemberTable<AGPCache>::get(u"AGPCache");
}

void AGPCache::LoadCacheFile() {
  xml::Document doc;
  // A file that does not parse, or whose root is not Cache, leaves the list as it was; other nodes
  // under the root are skipped.
  if (!xml::parseFile(doc, cacheFile_, xml::ReadMode::ExactWithProlog)) return;
  const xml::Node root = doc.document_element();
  if (std::string_view(root.name()) != "Cache") return;
  std::vector<Entry> loaded;
  for (const xml::Node child : root.children()) {
    if (child.type() != xml::kElementNode || std::string_view(child.name()) != "CacheEntry") {
      continue;
    }
    // A file longer than the list can hold is as unusable as a malformed one.
    if (loaded.size() >= kMaxEntries) return;
    Entry& e = loaded.emplace_back();
    e.Group = xml::attributeText(child, "Group");
    e.Key = xml::attributeText(child, "Key");
    e.DateTime = xml::attributeText(child, "DateTime");
    e.Size = xml::attributeText(child, "Size");
  }
  // The list is replaced only after the whole file is read, so an oversized file changes nothing.
  entries_ = std::move(loaded);
}

// Linear search that returns the first entry matching both group and key, ignoring case.
std::size_t AGPCache::find(const std::u16string& group, const std::u16string& key) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (equalsNoCase(entries_[i].Group, group) && equalsNoCase(entries_[i].Key, key)) return i;
  }
  return kNone;
}

bool AGPCache::AddCache(const Variant& sGroup, const Variant& sKey, const Variant& dt,
                        const Variant& size) {
  const std::u16string group = toString(sGroup);
  const std::u16string key = toString(sKey);
  // The date is stored as the text FormatDateStamp makes, and CheckCache compares dates as that
  // same text.
  std::u16string stamp = toString(FormatDateStamp(dt));
  std::u16string sizeText = toString(size);
  // An existing group and key is updated in place, keeping its stored spelling, and never added
  // twice.
  if (const std::size_t at = find(group, key); at != kNone) {
    entries_[at].DateTime = std::move(stamp);
    entries_[at].Size = std::move(sizeText);
    return true;
  }
  // Raises an overflow error rather than grow past 32767 entries.
  if (entries_.size() >= kMaxEntries) raiseVbError(vberr::kOverflow);
  entries_.push_back({group, key, std::move(stamp), std::move(sizeText)});
  return true;
}

bool AGPCache::DeleteCache(const Variant& sGroup, const Variant& sKey) {
  const std::size_t at = find(toString(sGroup), toString(sKey));
  if (at == kNone) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool AGPCache::DeleteCacheGroup(const Variant& sGroup) {
  const std::u16string group = toString(sGroup);
  const std::size_t before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return equalsNoCase(e.Group, group); });
  return entries_.size() != before;
}

bool AGPCache::DeleteAllCache() {
  entries_.clear();
  // Returns False whatever was cleared.
  return false;
}

std::int16_t AGPCache::CheckCache(const Variant& sGroup, const Variant& sKey, const Variant& dt,
                                  const Variant& size) {
  // The result is 2 when there is no entry, 1 when the stored stamp or size differs, and 0 when
  // both match.
  const std::u16string stamp = toString(FormatDateStamp(dt));
  const std::size_t at = find(toString(sGroup), toString(sKey));
  if (at == kNone) return 2;
  const Entry& e = entries_[at];
  if (e.DateTime != stamp) return 1;
  // A numeric or Byte size is compared as a number, so a stored " 1024" is trimmed, parsed and
  // equals 1024; any other size must match the stored text exactly.
  if (size.isNumericType() || size.type() == VarType::Byte) {
    // A stored size that is no number cannot equal one.
    const std::optional<Variant> stored = parseNumber(trimBlanks(e.Size));
    if (!stored || toDouble(*stored) != toDouble(size)) return 1;
    return 0;
  }
  return e.Size == toString(size) ? 0 : 1;
}

Variant AGPCache::GetCacheDate(const Variant& sGroup, const Variant& sKey) {
  const std::size_t at = find(toString(sGroup), toString(sKey));
  // A missing entry gives a zero date; a found one gives the stored stamp as a string, not as a
  // date.
  if (at == kNone) return Variant::date(0.0);
  return Variant(entries_[at].DateTime);
}

bool AGPCache::MatchCacheGroup(const Variant& sGroup, const Variant& sList) {
  const std::u16string group = toString(sGroup);
  const std::u16string list = toString(sList);
  std::vector<std::u16string> lines;
  // Keys are CR LF separated; an empty list has no lines, so it matches only a group with no
  // entries.
  if (!list.empty()) lines = split(list, u"\r\n");
  std::vector<bool> marked(lines.size(), false);
  // Matches only both ways: every entry of the group must be listed and every line hit; group keys
  // {a,b} against "a\r\nb\r\nc" fail on c, and a duplicated line fails because each key marks only
  // the first line it matches.
  for (const Entry& e : entries_) {
    if (!equalsNoCase(e.Group, group)) continue;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (equalsNoCase(lines[i], e.Key)) {
        marked[i] = true;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  for (const bool m : marked) {
    if (!m) return false;
  }
  return true;
}

void AGPCache::WriteCacheFile() {
  // The file is written by hand, the whole list each time, in UTF-8.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Cache ";
  appendAttribute(out, "Product", installation().productName);
  appendAttribute(out, "Version", installation().shortVersion);
  out += ">\r\n";
  for (const Entry& e : entries_) {
    out += "<CacheEntry ";
    appendAttribute(out, "Group", e.Group);
    appendAttribute(out, "Key", e.Key);
    appendAttribute(out, "DateTime", e.DateTime);
    appendAttribute(out, "Size", e.Size);
    out += "/>\r\n";
  }
  out += "</Cache>\r\n";
  // A failed write raises a permission-denied VB error carrying the write's text.
  if (Expected<> written = fs::writeFileAtomic(cacheFile_, out); !written) {
    raiseVbError(vberr::kPermissionDenied, written.failure().text);
  }
  InitLocaleCharset(*session_);
}

}  // namespace vantorel
