// The check pass's walk over the tables by number, and the condition answers its rebuilt lists
// reuse, under a template set whose condition script moves a table while the walk runs.
#include "generation_run_support.hpp"
#include "generator/generation_run.hpp"
#include "support/failure_text.hpp"

namespace vantorel::test {
namespace {

void addListed(std::multiset<std::string>& names, AGControlItems& items) {
  for (std::int32_t i = 1; i <= items.Count(); ++i)
    names.insert(u8(items.Item(Variant(i))->ItemFn()));
}

TEST_F(GenerationRunTest, CheckMeetsATableMovedOntoAFreeNumberOnceAndListsWhatIsWritten) {
  // Summary's number lies past the last, so the walk meets it only at 3, the free number the
  // script moves it onto when asked about Orders, the first table; each way of writing counts.
  for (const std::string move :
       {"t.TblSeq = 3", "t.SetV \"TblSeq\", \"3\"", "t.Properties(\"TblSeq\").Value = 3"}) {
    SetUp();
    table(u"Summary").setTblSeq(9);
    Files files = defaultFiles();
    files["control.xml"] = controlFile(
        "<control id=\"fn\" type=\"function\" ifiles=\"fn.vbs\"/>\r\n"
        "<control id=\"pick\" type=\"table\" ifiles=\"list.htm\" ofile=\"pick\" oext=\"asp\" "
        "cond=\"function/Pick/boolean/eq/true\"/>\r\n");
    files["fn.vbs"] =
        "Function Pick()\r\nPick = InStr(TABLE.TblName, \"r\") > 0\r\n"
        "If TABLE.TblName = \"Orders\" Then\r\nSet t = DB.Tables.Item(\"Summary\")\r\n" +
        move + "\r\nEnd If\r\nEnd Function\r\n";
    writeTemplate(files);
    std::vector<SiteOutput> outputs;
    ASSERT_EQ(u8(test::failureText(checkSiteForHost(*proj_, {}, &outputs))), "") << move;
    std::multiset<std::string> walked;
    for (const SiteOutput& o : outputs) walked.insert(fsys::path(u8(o.path)).filename().string());
    EXPECT_EQ(walked.count("Summaryreport.asp"), 1u) << move;
    EXPECT_EQ(table(u"Summary").tblSeq(), 3) << move;

    // The lists hold the answers the walk found; a generation asks every condition afresh.
    std::multiset<std::string> listed = {"Orders_Totalfld.asp"};
    addListed(listed, proj_->controlList());
    for (const char16_t* t : {u"Orders", u"Sales", u"Summary"})
      addListed(listed, table(t).controlList());
    EXPECT_EQ(listed, walked) << move;
    EXPECT_EQ(listed.count("Orderspick.asp"), 1u) << move;
    EXPECT_EQ(listed.count("Salespick.asp"), 0u) << move;
    generate();
    std::multiset<std::string> written;
    for (const std::string& f : siteFiles()) written.insert(fsys::path(f).filename().string());
    EXPECT_EQ(written, listed) << move;
    TearDown();
  }
  SetUp();
}

TEST_F(GenerationRunTest, AFieldControlsConditionSeesItselfAsTheCurrentControl) {
  // The walk passes over the other controls by their type; the field control's condition still
  // finds the list's current control at its own place (the sixth of controlFile's).
  Files files = defaultFiles();
  std::string text = controlFile("<control id=\"fn\" type=\"function\" ifiles=\"fn.vbs\"/>\r\n");
  const std::string plain = "ofile=\"fld\" oext=\"asp\" ";
  text.replace(text.find(plain), plain.size(), plain + "cond=\"function/AtFld/boolean/eq/true\" ");
  files["control.xml"] = text;
  files["fn.vbs"] =
      "Function AtFld()\r\nAtFld = (Controls.curIndex = 6 And "
      "Controls.Item(Controls.curIndex).CtrlID = \"fld\")\r\nEnd Function\r\n";
  writeTemplate(files);
  std::vector<SiteOutput> outputs;
  ASSERT_EQ(u8(test::failureText(checkSiteForHost(*proj_, {}, &outputs))), "");
  std::set<std::string> walked;
  for (const SiteOutput& o : outputs) walked.insert(fsys::path(u8(o.path)).filename().string());
  EXPECT_EQ(walked.count("Orders_Totalfld.asp"), 1u);
}

}  // namespace
}  // namespace vantorel::test
