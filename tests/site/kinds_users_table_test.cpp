// The users table the login reads, on SQLite, PostgreSQL and MariaDB, when the project gives it
// no rights of its own: a user reaches his own row only and changes his own password, and only
// the administrator adds users or changes another's password.
#include <gtest/gtest.h>

#include "site/host/asp_site.hpp"
#include "site/html_forms.hpp"
#include "site/kinds_site.hpp"
#include "site/shop_site.hpp"

namespace vantorel::test::site {
namespace {

using asp::AspSite;
using asp::PageRun;

class KindsUsersTable : public DatabaseTest {};

const char kSecret[] = "5ebe2294ecd0e0f08eab7690d2a6ee69";

std::string passwordOf(const ShopDatabase& db, int userId) {
  return scalar(db, "SELECT pwd FROM users WHERE user_id = " + std::to_string(userId));
}

TEST_F(KindsUsersTable, AUserChangesOnlyHisOwnPasswordAndAddsNoUser) {
  for (const auto& [db, root] : freshKindsSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite bob(root);
    logInToKindsSite(bob, "bob");
    // Ann's row is not there for him, however he asks.
    const std::string annEdit = "usersedit.asp?k_user_id=1";
    EXPECT_EQ(bob.get(annEdit).response.statusCode(), 404);
    EXPECT_EQ(bob.get("usersview.asp?k_user_id=1").response.statusCode(), 404);
    const std::string token = tokenOf(bob, "usersedit.asp?k_user_id=2");
    const PageRun taken = bob.post(annEdit, {{"vs_token", token}, {"x_pwd", "taken"}});
    EXPECT_EQ(taken.response.statusCode(), 404) << taken.text();
    EXPECT_EQ(passwordOf(db, 1), kSecret);
    const PageRun list = bob.get("userslist.asp");
    EXPECT_EQ(list.response.statusCode(), 200);
    EXPECT_TRUE(contains(list.text(), ">bob<")) << list.text();
    EXPECT_FALSE(contains(list.text(), ">ann<")) << list.text();
    // Adding or deleting users is not his.
    EXPECT_EQ(bob.get("usersadd.asp").response.statusCode(), 403);
    const PageRun added = bob.post(
        "usersadd.asp", {{"vs_token", token}, {"x_user_id", "9"}, {"x_login", "eve"}, {"x_pwd", "e"}});
    EXPECT_EQ(added.response.statusCode(), 403);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM users"), "2");
    EXPECT_EQ(bob.get("usersdelete.asp?k_user_id=2").response.statusCode(), 403);
    // His own password he changes, and logs in with it.
    std::vector<std::pair<std::string, std::string>> own =
        formAsSent(bob.get("usersedit.asp?k_user_id=2").text(), "<form class=\"record\"");
    for (auto& [name, value] : own) {
      if (name == "x_pwd") value = "bob's own";
    }
    EXPECT_EQ(bob.post("usersedit.asp?k_user_id=2", own).response.statusCode(), 302);
    EXPECT_NE(passwordOf(db, 2), kSecret);
    AspSite again(root);
    EXPECT_EQ(postLogin(again, "bob", "bob's own").response.statusCode(), 302);
    EXPECT_EQ(passwordOf(db, 1), kSecret);
  }
}

TEST_F(KindsUsersTable, TheAdministratorAddsUsersAndChangesTheirPasswords) {
  for (const auto& [db, root] : freshKindsSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite admin(root);
    logInToKindsSite(admin, "admin");
    const std::string token = tokenOf(admin, "usersadd.asp");
    const PageRun added = admin.post(
        "usersadd.asp", {{"vs_token", token}, {"x_user_id", "9"}, {"x_login", "eve"}, {"x_pwd", "e"}});
    EXPECT_EQ(added.response.statusCode(), 302) << added.text();
    AspSite eve(root);
    EXPECT_EQ(postLogin(eve, "eve", "e").response.statusCode(), 302);
    std::vector<std::pair<std::string, std::string>> ann =
        formAsSent(admin.get("usersedit.asp?k_user_id=1").text(), "<form class=\"record\"");
    for (auto& [name, value] : ann) {
      if (name == "x_pwd") value = "ann's new";
    }
    EXPECT_EQ(admin.post("usersedit.asp?k_user_id=1", ann).response.statusCode(), 302);
    AspSite annSite(root);
    EXPECT_EQ(postLogin(annSite, "ann", "ann's new").response.statusCode(), 302);
  }
}

}  // namespace
}  // namespace vantorel::test::site
