#pragma once
// One visitor in headless Chromium on one deployed site, and the checks every page of it must
// pass: no script error or other console error, no failed request (a style sheet, script,
// image or icon that answered 404 among them), and for each kind of page the first time it is
// shown: no serious or critical axe-core violation, no tidy error, a layout that fits a phone
// 390 pixels wide, and screenshots at 1280x800 and 390x844 in the build folder.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "browser/site_front.hpp"
#include "browser/webdriver.hpp"

namespace vantorel::test::browser {

class BrowserVisit {
 public:
  // name tells this site's screenshots and logs apart from the others'.
  BrowserVisit(const std::filesystem::path& site, const std::string& name);

  WebDriver& browser() { return browser_; }
  // Shows the page (a URL in the site's folder) and checks it as a page of that kind.
  void open(const std::string& page, const std::string& kind);
  // Checks the page shown now.
  void check(const std::string& kind);
  // The fields of the page's forms that the browser would refuse to submit, with its reason.
  std::vector<std::string> refusedFields();
  // The declarations of the page's style sheets that are not valid CSS, and a list shown with
  // cells that run together (no padding, no border).
  std::vector<std::string> styleSheetProblems();
  std::string base() const { return front_.base(); }

 private:
  void checkKind(const std::string& kind, const std::filesystem::path& html);
  void checkPhoneLayout(const std::string& kind);

  std::filesystem::path output_;
  SiteFront front_;
  WebDriver browser_;
  std::set<std::string> kindsChecked_;
};

// The text of the element (by CSS selector) in the page shown now.
std::string textOf(WebDriver& browser, const std::string& css);

}  // namespace vantorel::test::browser
