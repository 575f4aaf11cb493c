/*
 * Implements the shared model-test helpers. CascadeLog turns each extension-seam call into one
 * text entry, so a test can compare the whole sequence as a single string. ModelTest empties the
 * session's menus and initialises its language settings before each test. menuText and phraseText
 * flatten menus and phrases into parts and hand them to joined, so every expected value is one
 * comma-separated string. addMenu and clearUserKey act on the session the caller passes.
 */
#include "model/model_test_support.hpp"

#include "foundation/engine_session.hpp"
#include "foundation/reg_values.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "support/shared_menus.hpp"

namespace vantorel::test {

namespace {

// Copies the view into an owning string so it can take part in the operator+ chains with the
// u"..." literals below.
std::u16string s(std::u16string_view v) {
  return std::u16string(v);
}

}  // namespace

// Entries take the form op:old>new; the chart and field entries put the table first, joined by |
// or ., so renameField on Orders, qty to amount logs "renameField:Orders.qty>amount".
void CascadeLog::renameTable(EngineSession&, std::u16string_view o, std::u16string_view n) {
  calls.push_back(u"renameTable:" + s(o) + u">" + s(n));
}
void CascadeLog::deleteTable(EngineSession&, std::u16string_view name) {
  calls.push_back(u"deleteTable:" + s(name));
}
void CascadeLog::renameChart(EngineSession&, std::u16string_view t, std::u16string_view o,
                             std::u16string_view n) {
  calls.push_back(u"renameChart:" + s(t) + u"|" + s(o) + u">" + s(n));
}
void CascadeLog::deleteChart(EngineSession&, std::u16string_view t, std::u16string_view c) {
  calls.push_back(u"deleteChart:" + s(t) + u"|" + s(c));
}
void CascadeLog::renameField(EngineSession&, std::u16string_view t, std::u16string_view o,
                             std::u16string_view n) {
  calls.push_back(u"renameField:" + s(t) + u"." + s(o) + u">" + s(n));
}
void CascadeLog::deleteField(EngineSession&, std::u16string_view t, std::u16string_view f) {
  calls.push_back(u"deleteField:" + s(t) + u"." + s(f));
}
// Returns true in every case, so code that checks the script change always sees it succeed while
// the log is installed.
bool CascadeLog::changeCustomScripts(EngineSession&, std::u16string_view o, std::u16string_view n) {
  calls.push_back(u"scripts:" + s(o) + u">" + s(n));
  return true;
}

// Tests that loop over cases call SetUp again themselves, so each case starts from emptied menus
// and freshly set-up language settings.
void ModelTest::SetUp() {
  clearMenus(*session_);
  SharedLanguage(*session_).InitSettings();
}

void addMenu(EngineSession& session, const std::u16string& type, const std::u16string& url,
             bool custom) {
  AGMenuFields f = AGPMenus::addDefaults();
  f.MenuType = type;
  f.MenuUrl = url;
  f.MenuCustomUrl = custom;
  // ASSERT_TRUE in a void helper only returns from this helper on failure, so the calling test
  // carries on after a failed add.
  ASSERT_TRUE(SharedMenus(session).AddMenu(f));
}

// The registry is pointed at the current-user class and the given section before the existence
// check; deleting only when the key exists makes an absent key a no-op.
void clearUserKey(EngineSession& session, const std::u16string& key) {
  cRegistry& reg = session.registry;
  reg.ClassKey(kHkeyCurrentUser);
  reg.SectionKey(key);
  if (reg.KeyExists()) reg.DeleteKey();
}

std::u16string joined(const std::vector<std::u16string>& parts) {
  std::u16string out;
  // A comma goes in only once out holds text, so {"a","b"} gives "a,b"; an empty first part leaves
  // out empty, so the next part gets no comma either.
  for (const std::u16string& p : parts) out += (out.empty() ? u"" : u",") + p;
  return out;
}

std::u16string menuText(EngineSession& session) {
  std::vector<std::u16string> parts;
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    // A shown Table entry for Orders gives "Table:Orders:1"; MenuShow false gives the :0 ending.
    parts.push_back(m->MenuType() + u":" + m->MenuUrl() + (m->MenuShow() ? u":1" : u":0"));
  }
  return joined(parts);
}

std::u16string phraseText(EngineSession& session) {
  AGPLanguage& lang = SharedLanguage(session);
  std::vector<std::u16string> parts;
  // The language collections are read 1-based, up to and including their counts; all table phrases
  // come first, then charts, then fields, whatever order they were set in.
  for (std::int32_t i = 1; i <= lang.TableCount(); ++i) {
    const AGTablePhrase p = lang.TableItem(i);
    parts.push_back(u"T:" + p.TableName + u"." + p.TableAttribute + u"=" + p.Phrase);
  }
  for (std::int32_t i = 1; i <= lang.ChartCount(); ++i) {
    const AGChartPhrase p = lang.ChartItem(i);
    parts.push_back(u"C:" + p.TableName + u"|" + p.ChartName + u"." + p.ChartAttribute + u"=" +
                    p.Phrase);
  }
  for (std::int32_t i = 1; i <= lang.FieldCount(); ++i) {
    const AGFieldPhrase p = lang.FieldItem(i);
    parts.push_back(u"F:" + p.TableName + u"." + p.FieldName + u"." + p.FieldAttribute + u"=" +
                    p.Phrase);
  }
  return joined(parts);
}

}  // namespace vantorel::test
