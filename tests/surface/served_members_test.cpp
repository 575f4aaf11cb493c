// Members the surface serves for classes below it, called by name as a script calls them: an
// object a member hands out is the one its owner holds, keys left out are empty, and a Load
// takes its element as markup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "extensions/extensions.hpp"
#include "foundation/engine_session.hpp"
#include "model/chart.hpp"
#include "model/table.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "support/raised_error.hpp"
#include "templates/control.hpp"

namespace vantorel {
namespace {

TEST(ServedMembersTest, HeldObjectsAreTheOwnersOwn) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  const auto table = makeRef<AGPTable>(*session);
  const auto chart = makeRef<AGPChart>(*session);
  const auto extension = makeRef<AGPExtension>(session);
  struct Case {
    Object* owner;
    std::u16string member;
    std::function<Object*()> held;
  };
  const std::vector<Case> cases = {
      {table.get(), u"Properties", [&] { return &table->properties(); }},
      {table.get(), u"Charts", [&] { return &table->charts(); }},
      {table.get(), u"Fields", [&] { return &table->fields(); }},
      {table.get(), u"ControlList", [&] { return &table->controlList(); }},
      {chart.get(), u"Trendlines", [&] { return &chart->trendlines(); }},
      {extension.get(), u"PROJ", [&] { return &extension->proj(); }},
      {extension.get(), u"Properties", [&] { return &extension->properties(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.member));
    EXPECT_EQ(c.owner->get(c.member).objectValue(), c.held());
  }
}

TEST(ServedMembersTest, CustomScriptKeysLeftOutAreEmpty) {
  const auto scripts = makeRef<AGPCustomScripts>();
  EXPECT_TRUE(
      scripts->call(u"Add", {Variant(u"VB"), Variant(u"table"), Variant(u"Init")}).boolValue());
  EXPECT_TRUE(scripts->exists({u"VB", u"table", u"Init", u"", u"", u""}));
  const Variant args[] = {Variant(u"vb"), Variant(u"TABLE"), Variant(u"init"), Variant(u"")};
  EXPECT_TRUE(scripts->call(u"ScriptExist", {args[0], args[1], args[2], args[3]}).boolValue());
  const Variant found = scripts->call(u"ScriptItem", {args[0], args[1], args[2]});
  ASSERT_FALSE(found.isNothing());
  EXPECT_EQ(found.objectValue()->get(u"ScriptName").stringValue(), u"Init");
  EXPECT_TRUE(scripts->call(u"ScriptItem", {args[0], args[1], Variant(u"Other")}).isNothing());
  EXPECT_TRUE(scripts->call(u"Delete", {args[0], args[1], args[2]}).boolValue());
  EXPECT_EQ(scripts->count(), 0);
  // A path without text names no file.
  EXPECT_FALSE(makeRef<AGPCodeBase>()->call(u"Load", {Variant::nothing()}).boolValue());
}

TEST(ServedMembersTest, ControlLoadTakesMarkup) {
  const auto control = makeRef<AGPControl>();
  control->call(u"Load", {Variant(u"<control id='list' space='false'/>")});
  EXPECT_EQ(control->CtrlID(), u"list");
  // No text, and markup that does not parse, load nothing.
  control->call(u"Load", {Variant(std::int32_t{5})});
  control->call(u"Load", {Variant(u"<control id='other'")});
  EXPECT_EQ(control->CtrlID(), u"list");
  // A flag that is no Boolean is a type mismatch, and the control keeps what it had.
  EXPECT_EQ(test::errorOf(
                [&] { control->call(u"Load", {Variant(u"<control id='third' space='maybe'/>")}); }),
            13);
  EXPECT_EQ(control->CtrlID(), u"list");
}

}  // namespace
}  // namespace vantorel
