/*
 * The language object that scripts see. It keeps a list of loaded language files apart from a
 * PhraseState that holds the phrase list and the project, menu, table, chart and field phrase
 * tables. Each phrase member forwards to the matching table in state_ and only builds the key, so
 * matching and storage rules belong to those tables. A checkpoint is one saved PhraseState that is
 * assigned back and forth and never touches files_. Loading a file reads only its header and
 * appends an entry, and lastLoadError_ records why the latest load failed.
 */
#include "project/language.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/foundation_classes.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "project/language_file.hpp"

namespace vantorel {

namespace {

// Linear search with an exact, case-sensitive name match. The member pointer chooses which string
// of the first matching entry is returned, so one search serves both Id and Desc. The pointer
// refers into files_ and must not be kept past a change to the list.
const std::u16string* findFile(const std::vector<AGPLanguage::FileEntry>& files,
                               const std::u16string& fileName,
                               std::u16string AGPLanguage::FileEntry::*field) {
  for (const auto& entry : files) {
    if (entry.FileName == fileName) return &(entry.*field);
  }
  return nullptr;
}

}  // namespace

// Starts from the same state InitSettings leaves; checkpoint_ keeps its default value.
AGPLanguage::AGPLanguage() {
  InitSettings();
}

const ClassInfo& AGPLanguage::classInfo() const noexcept {
  return MemberTable<AGPLanguage>::get(u"AGPLanguage");
}

std::u16string AGPLanguage::GetFileId(const std::u16string& FileName) const {
  const std::u16string* id = findFile(files_, FileName, &FileEntry::Id);
  // An unknown name and a file whose id is empty both give "", so the two cannot be told apart
  // here.
  return id ? *id : std::u16string();
}

std::u16string AGPLanguage::GetFileDesc(const std::u16string& FileName) const {
  const std::u16string* desc = findFile(files_, FileName, &FileEntry::Desc);
  return desc ? *desc : std::u16string();
}

// Returns an empty Variant so a script calling it as a function gets Empty; phrases and the
// checkpoint are untouched.
Variant AGPLanguage::ResetFiles() {
  files_.clear();
  return Variant();
}

void AGPLanguage::SaveCheckPoint() {
  // Overwrites any earlier checkpoint, since only one is kept.
  checkpoint_ = state_;
}

void AGPLanguage::RestoreCheckPoint() {
  // checkpoint_ is left as it is, so repeated restores return to the same point.
  state_ = checkpoint_;
}

std::u16string AGPLanguage::GetProjectPhrase(const std::u16string& LanguageId,
                                             const std::u16string& ProjectAttribute) const {
  // The record passed as the key carries an empty Phrase, because the lookup is by language and
  // attribute.
  return state_.project.get({LanguageId, ProjectAttribute, {}});
}

void AGPLanguage::SetProjectPhrase(const std::u16string& LanguageId,
                                   const std::u16string& ProjectAttribute,
                                   const std::u16string& Phrase) {
  state_.project.set({LanguageId, ProjectAttribute, Phrase});
}

bool AGPLanguage::HasProjectPhrase(const std::u16string& ProjectAttribute) const {
  // Takes no language, unlike Get and Set: it asks about the attribute across every language and
  // object.
  return state_.project.hasAttribute(ProjectAttribute);
}

void AGPLanguage::ResetProjectPhrase(const std::u16string& ProjectAttribute) {
  state_.project.resetAttribute(ProjectAttribute);
}

std::u16string AGPLanguage::GetMenuPhrase(const std::u16string& LanguageId,
                                          const std::u16string& MenuId,
                                          const std::u16string& MenuAttribute) const {
  return state_.menu.get({LanguageId, MenuId, MenuAttribute, {}});
}

void AGPLanguage::SetMenuPhrase(const std::u16string& LanguageId, const std::u16string& MenuId,
                                const std::u16string& MenuAttribute, const std::u16string& Phrase) {
  state_.menu.set({LanguageId, MenuId, MenuAttribute, Phrase});
}

bool AGPLanguage::HasMenuPhrase(const std::u16string& MenuAttribute) const {
  return state_.menu.hasAttribute(MenuAttribute);
}

void AGPLanguage::ResetMenuPhrase(const std::u16string& MenuAttribute) {
  state_.menu.resetAttribute(MenuAttribute);
}

void AGPLanguage::DeleteMenuPhrase(const std::u16string& MenuId) {
  // Matches on MenuId alone, so the menu's records in every language and for every attribute are
  // removed.
  state_.menu.removeIf([&](const AGMenuPhrase& r) { return r.MenuId == MenuId; });
}

std::u16string AGPLanguage::GetTablePhrase(const std::u16string& LanguageId,
                                           const std::u16string& TableName,
                                           const std::u16string& TableAttribute) const {
  return state_.table.get({LanguageId, TableName, TableAttribute, {}});
}

void AGPLanguage::SetTablePhrase(const std::u16string& LanguageId, const std::u16string& TableName,
                                 const std::u16string& TableAttribute,
                                 const std::u16string& Phrase) {
  state_.table.set({LanguageId, TableName, TableAttribute, Phrase});
}

bool AGPLanguage::HasTablePhrase(const std::u16string& TableAttribute) const {
  return state_.table.hasAttribute(TableAttribute);
}

void AGPLanguage::ResetTablePhrase(const std::u16string& TableAttribute) {
  state_.table.resetAttribute(TableAttribute);
}

void AGPLanguage::DeleteTablePhrase(const std::u16string& TableName) {
  // Only table phrases go; chart and field phrases under the same TableName stay until their own
  // Delete members are called.
  state_.table.removeIf([&](const AGTablePhrase& r) { return r.TableName == TableName; });
}

std::u16string AGPLanguage::GetChartPhrase(const std::u16string& LanguageId,
                                           const std::u16string& TableName,
                                           const std::u16string& ChartName,
                                           const std::u16string& ChartAttribute) const {
  return state_.chart.get({LanguageId, TableName, ChartName, ChartAttribute, {}});
}

void AGPLanguage::SetChartPhrase(const std::u16string& LanguageId, const std::u16string& TableName,
                                 const std::u16string& ChartName,
                                 const std::u16string& ChartAttribute,
                                 const std::u16string& Phrase) {
  state_.chart.set({LanguageId, TableName, ChartName, ChartAttribute, Phrase});
}

bool AGPLanguage::HasChartPhrase(const std::u16string& ChartAttribute) const {
  return state_.chart.hasAttribute(ChartAttribute);
}

void AGPLanguage::ResetChartPhrase(const std::u16string& ChartAttribute) {
  state_.chart.resetAttribute(ChartAttribute);
}

void AGPLanguage::DeleteChartPhrase(const std::u16string& TableName,
                                    const std::u16string& ChartName) {
  // Both names must match, so a chart of the same name under another table keeps its phrases.
  state_.chart.removeIf(
      [&](const AGChartPhrase& r) { return r.TableName == TableName && r.ChartName == ChartName; });
}

std::u16string AGPLanguage::GetFieldPhrase(const std::u16string& LanguageId,
                                           const std::u16string& TableName,
                                           const std::u16string& FieldName,
                                           const std::u16string& FieldAttribute) const {
  return state_.field.get({LanguageId, TableName, FieldName, FieldAttribute, {}});
}

void AGPLanguage::SetFieldPhrase(const std::u16string& LanguageId, const std::u16string& TableName,
                                 const std::u16string& FieldName,
                                 const std::u16string& FieldAttribute,
                                 const std::u16string& Phrase) {
  state_.field.set({LanguageId, TableName, FieldName, FieldAttribute, Phrase});
}

bool AGPLanguage::HasFieldPhrase(const std::u16string& FieldAttribute) const {
  return state_.field.hasAttribute(FieldAttribute);
}

void AGPLanguage::ResetFieldPhrase(const std::u16string& FieldAttribute) {
  state_.field.resetAttribute(FieldAttribute);
}

void AGPLanguage::DeleteFieldPhrase(const std::u16string& TableName,
                                    const std::u16string& FieldName) {
  state_.field.removeIf(
      [&](const AGFieldPhrase& r) { return r.TableName == TableName && r.FieldName == FieldName; });
}

bool AGPLanguage::AddPhrase(const std::u16string& sId, const std::u16string& sPhrase) {
  // Whether a held identifier or a full list refuses the add is decided by the phrase list; this
  // only forwards.
  return state_.list.add(sId, sPhrase);
}

bool AGPLanguage::ReplacePhrase(const std::u16string& sId, const std::u16string& sPhrase) {
  return state_.list.replace(sId, sPhrase);
}

bool AGPLanguage::Load(const std::u16string& file) {
  return LoadLangFile(file);
}

bool AGPLanguage::LoadExtension(const std::u16string& file) {
  // Shares Load's path, so extension files land in the same files_ list and are found by the same
  // lookups.
  return LoadLangFile(file);
}

bool AGPLanguage::LoadLangFile(const std::u16string& file) {
  // Only the root's id and desc are read; the file's phrase elements are not taken in here.
  Expected<LanguageFileHeader> header = readLanguageFileHeader(file);
  if (!header) {
    // The failure text, with its place when known, is kept for lastLoadError; files_ is left
    // unchanged.
    lastLoadError_ = header.failure().located();
    return false;
  }
  // Cleared only on success, so the message always describes the latest attempt.
  lastLoadError_.clear();
  // Stores the bare file name, not the path, so GetFileId must be asked with the name after the
  // last separator. For example, loading "C:\lang\en.xml" lists "en.xml". Loading the same file
  // twice lists it twice, and lookups find the first.
  files_.push_back({std::move(header->id), std::move(header->desc), languageFileName(file)});
  return true;
}

void AGPLanguage::InitSettings() {
  // checkpoint_ is not cleared, so a RestoreCheckPoint after this brings back the saved phrases.
  state_.clear();
  files_.clear();
  lastLoadError_.clear();
}

AGPLanguage& SharedLanguage(EngineSession& session) {
  // Creates the instance in session.language on the first call and returns that same one
  // afterwards.
  return sharedObject<AGPLanguage>(session.language);
}

void registerProjectLanguageClasses(ClassFactory& factory) {
  registerEngineClass<AGPLanguage>(factory, u"AGPLanguage");
}

}  // namespace vantorel
