#pragma once
// What the model tests share: a clean menu list and phrase tables per test, a record of the
// calls that reach the extension seam, and short text forms of menus and phrases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "project/extension_cascade.hpp"

namespace vantorel::test {

// Records every call of the extension seam as "op:args" while installed.
class CascadeLog final : public ExtensionCascade {
 public:
  CascadeLog() : previous_(Installed<ExtensionCascade>::install(this)) {}
  ~CascadeLog() override { Installed<ExtensionCascade>::install(previous_); }

  std::vector<std::u16string> calls;

  void renameTable(EngineSession&, std::u16string_view o, std::u16string_view n) override;
  void deleteTable(EngineSession&, std::u16string_view name) override;
  void renameChart(EngineSession&, std::u16string_view t, std::u16string_view o,
                   std::u16string_view n) override;
  void deleteChart(EngineSession&, std::u16string_view t, std::u16string_view c) override;
  void renameField(EngineSession&, std::u16string_view t, std::u16string_view o,
                   std::u16string_view n) override;
  void deleteField(EngineSession&, std::u16string_view t, std::u16string_view f) override;
  bool changeCustomScripts(EngineSession&, std::u16string_view o, std::u16string_view n) override;

 private:
  ExtensionCascade* previous_;
};

// A session of the test's own, its menus emptied and its phrase tables set up (again on each
// SetUp), and a cascade log installed.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  CascadeLog ext;
};

// Adds a shown menu entry to the session's menus; custom marks a free URL.
void addMenu(EngineSession& session, const std::u16string& type, const std::u16string& url,
             bool custom = false);
// The session's menu list as "Type:Url:shown" entries joined by ",", shown being 1 or 0.
std::u16string menuText(EngineSession& session);
// Every table, chart and field phrase of the session as "T:table.attr=phrase",
// "C:table|chart.attr=phrase", "F:table.field.attr=phrase", in table order, joined by ",".
std::u16string phraseText(EngineSession& session);
// Removes a key of the user's registry store with its values, if it exists.
void clearUserKey(EngineSession& session, const std::u16string& key);
std::u16string joined(const std::vector<std::u16string>& parts);

}  // namespace vantorel::test
