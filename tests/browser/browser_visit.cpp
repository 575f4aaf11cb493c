#include "browser/browser_visit.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/site_pages.hpp"

namespace vantorel::test::browser {

namespace fs = std::filesystem;

namespace {

const std::string& axeSource() {
  static const std::string source = [] {
    std::ifstream in(VANTOREL_AXE_JS);
    if (!in) {
      throw std::runtime_error(std::string("axe-core is not installed at ") + VANTOREL_AXE_JS +
                               " (scripts/test installs it from the npm registry)");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  return source;
}

// Waits two frames, so that a change of the emulated screen has been laid out and painted.
constexpr char kNextFrames[] =
    "const done = arguments[arguments.length - 1];"
    "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));";

// Every visible text whose contrast with its background is below 4.5:1 (3:1 for large text).
constexpr char kContrast[] = R"(
const rgb = c => (c.match(/[\d.]+/g) || []).map(Number);
const lum = ([r, g, b]) => [r, g, b].map(v => { v /= 255;
  return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); })
  .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
const found = [];
for (const e of document.querySelectorAll('body *')) {
  const own = [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim() !== '');
  const style = getComputedStyle(e);
  if (!own || style.visibility === 'hidden' || e.getClientRects().length === 0) continue;
  let p = e, bg = null;
  while (p) { const c = rgb(getComputedStyle(p).backgroundColor);
    if (c.length === 3 || (c.length === 4 && c[3] > 0)) { bg = c; break; } p = p.parentElement; }
  bg = bg || [255, 255, 255];
  const fg = rgb(style.color);
  const [a, b] = [lum(fg), lum(bg)].sort((x, y) => y - x);
  const ratio = (a + 0.05) / (b + 0.05);
  const size = parseFloat(style.fontSize), bold = parseInt(style.fontWeight) >= 700;
  const large = size >= 24 || (bold && size >= 18.66);
  if (ratio < (large ? 3 : 4.5))
    found.push(e.tagName + ' "' + e.textContent.trim().slice(0, 40) + '" ' + ratio.toFixed(2) + ':1');
}
return found;)";

// The page's language, its count of <h1>, and the forms inside an element of running text.
constexpr char kStructure[] = R"(
const inline = ['SPAN', 'A', 'B', 'I', 'EM', 'STRONG', 'LABEL', 'SMALL', 'P'];
return {lang: document.documentElement.lang, h1: document.querySelectorAll('h1').length,
  nested: [...document.querySelectorAll('form')].map(f => f.parentElement)
    .filter(p => inline.includes(p.tagName)).map(p => p.tagName + '.' + p.className)};)";

// Each declaration of the site's own style sheets that the browser does not take, and the list's
// cells when they have no padding or no border.
constexpr char kStyleSheet[] = R"(
const done = arguments[arguments.length - 1];
const sheets = [...document.querySelectorAll('link[rel=stylesheet]')].map(l => l.href);
Promise.all(sheets.map(h => fetch(h).then(r => r.text()))).then(texts => {
  const bad = [];
  texts.forEach((text, i) => {
    const plain = text.replace(/\/\*[\s\S]*?\*\//g, '');
    for (const m of plain.matchAll(/([a-z-]+)\s*:\s*([^;{}]+);/g))
      if (!CSS.supports(m[1], m[2].trim())) bad.push(sheets[i] + ': ' + m[0]);
  });
  const cell = document.querySelector('table.grid td');
  if (cell) {
    const s = getComputedStyle(cell);
    if (parseFloat(s.paddingLeft) < 1) bad.push('list cells without padding');
    if (parseFloat(s.borderLeftWidth) < 1) bad.push('list cells without a border');
  }
  done(bad);
});)";

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

std::string textOf(WebDriver& browser, const std::string& css) {
  return browser.text(browser.find(css));
}

BrowserVisit::BrowserVisit(const fs::path& site, const std::string& name)
    : output_(fs::path(VANTOREL_BROWSER_OUTPUT) / name),
      front_(site, output_ / "front"),
      browser_(output_ / "chromium") {
  browser_.emulate(1280, 800, false);
}

void BrowserVisit::open(const std::string& page, const std::string& kind) {
  browser_.go(front_.base() + page);
  check(kind);
}

void BrowserVisit::check(const std::string& kind) {
  SCOPED_TRACE(kind + ": " + browser_.url());
  for (const std::string& message : browser_.consoleMessages()) {
    EXPECT_EQ(message.rfind("SEVERE", 0), std::string::npos) << message;
  }
  fs::path html;
  for (const Answered& a : front_.answeredSince()) {
    EXPECT_LT(a.status, 400) << a.method << " " << a.url;
    if (!a.page.empty()) html = a.page;
  }
  if (kindsChecked_.insert(kind).second) checkKind(kind, html);
}

void BrowserVisit::checkKind(const std::string& kind, const fs::path& html) {
  browser_.run(axeSource() + "\nreturn 1;");
  const Json violations = browser_.runAsync(
      "const done = arguments[arguments.length - 1];"
      "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations"
      "  .filter(v => v.impact === 'serious' || v.impact === 'critical')"
      "  .map(v => v.impact + ' ' + v.id + ': ' + v.help + ' at ' +"
      "       v.nodes.map(n => n.target.join(' ')).join(', '))));");
  for (const Json& v : violations) ADD_FAILURE() << "axe-core: " << v.get<std::string>();
  // axe-core leaves a text it cannot place on one background undecided; every text is measured
  // here too, against the first background colour behind it.
  const Json lowContrast = browser_.run(kContrast);
  for (const Json& t : lowContrast)
    ADD_FAILURE() << "contrast below WCAG AA: " << t.get<std::string>();

  const Json structure = browser_.run(kStructure);
  EXPECT_NE(structure.at("lang"), "") << kind << ": <html> has no lang";
  EXPECT_EQ(structure.at("h1"), 1) << kind << ": a page has one <h1>";
  for (const Json& f : structure.at("nested")) ADD_FAILURE() << kind << ": a form inside " << f;

  ASSERT_FALSE(html.empty()) << "no HTML answer was logged for the page";
  std::string output;
  // tidy exits with 0 on a clean page, 1 on warnings only, 2 on an error. The one warning a page
  // may get is about inputmode, an attribute of HTML that tidy's tables may not know yet.
  const int tidy =
      runCommand("tidy -q -e -utf8 --gnu-emacs yes " + html.string() + " 2>&1", output);
  std::istringstream lines(output);
  int warnings = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("Error:"), std::string::npos) << "tidy: " << line;
    if (line.find("Warning:") == std::string::npos) continue;
    ++warnings;
    EXPECT_NE(line.find("proprietary attribute \"inputmode\""), std::string::npos)
        << "tidy: " << line;
  }
  EXPECT_EQ(tidy, warnings == 0 ? 0 : 1) << "tidy: " << output;

  fs::create_directories(output_);
  writeFile(output_ / (kind + "-1280x800.png"), browser_.screenshot());
  checkPhoneLayout(kind);
  writeFile(output_ / (kind + "-390x844.png"), browser_.screenshot());
  browser_.emulate(1280, 800, false);
  browser_.runAsync(kNextFrames);
}

void BrowserVisit::checkPhoneLayout(const std::string& kind) {
  browser_.emulate(390, 844, true);
  browser_.runAsync(kNextFrames);
  // A phone lays a page without a viewport meta tag out 980 pixels wide and shrinks it; a page
  // that fits has nothing wider than the screen but what scrolls in a box of its own.
  const Json layout = browser_.run(
      "const w = window.innerWidth;"
      "const wide = [...document.querySelectorAll('input, select, textarea, button, table')]"
      "  .filter(e => { const r = e.getBoundingClientRect(); if (r.width === 0) return false;"
      "    let p = e.parentElement; while (p && getComputedStyle(p).overflowX === 'visible')"
      "      p = p.parentElement;"
      "    return r.right > w + 1 && (!p || p === document.body || p === "
      "document.documentElement); })"
      "  .map(e => e.tagName + (e.name ? ' ' + e.name : ''));"
      "return {width: w, scrollWidth: document.documentElement.scrollWidth,"
      "  font: parseFloat(getComputedStyle(document.body).fontSize), wide: wide};");
  EXPECT_EQ(layout.at("width").get<int>(), 390) << kind << ": the page is not laid out for a phone";
  EXPECT_LE(layout.at("scrollWidth").get<int>(), 390) << kind << ": the page scrolls sideways";
  EXPECT_GE(layout.at("font").get<double>(), 14.0) << kind << ": text too small to read on a phone";
  EXPECT_TRUE(layout.at("wide").empty()) << kind << ": wider than the phone: " << layout.at("wide");
}

std::vector<std::string> BrowserVisit::styleSheetProblems() {
  std::vector<std::string> problems;
  for (const Json& p : browser_.runAsync(kStyleSheet)) problems.push_back(p.get<std::string>());
  return problems;
}

std::vector<std::string> BrowserVisit::refusedFields() {
  const Json refused = browser_.run(
      "return [...document.querySelectorAll('form')].flatMap(f => [...f.elements])"
      "  .filter(e => e.willValidate && !e.checkValidity())"
      "  .map(e => e.name + ' = ' + JSON.stringify(e.value) + ': ' + e.validationMessage);");
  std::vector<std::string> fields;
  for (const Json& r : refused) fields.push_back(r.get<std::string>());
  return fields;
}

}  // namespace vantorel::test::browser
