// A 50 MB XML file read by each XML reader of the engine, against pugixml parsing the same file
// under the same options: the document reader (pugixml, then its check of what a well-formed
// document cannot hold) in the modes the engine's files are read in, and the pull parser over the
// file's checked text as the project file's reader walks it (against pugixml's plainest parse).
// Each within 3x of pugixml, as the project file's load is (bench_project_file); the check once
// took quadratic time (17.5 s at 4 MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/unicode.hpp"
#include "platform/xml/pull_parser.hpp"
#include "platform/xml/streamed_text.hpp"
#include "platform/xml/xml_document.hpp"
#include "ratio.hpp"

namespace vantorel {
namespace {

constexpr std::size_t kFileBytes = std::size_t{50} << 20;

// Elements with several attributes each, text and CDATA sections, in the proportions of a project
// file; references and '&' stand only in the first table, as in most files few values hold one
// (the old check searched from each attribute to the next '&', which was then the file's end).
std::string documentText() {
  std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project Version=\"4.0\">\r\n";
  for (int t = 0; text.size() < kFileBytes; ++t) {
    const std::string table = "Table_" + std::to_string(t);
    const bool first = t == 0;
    text += "<Table TblName=\"" + table + "\" TblCaption=\"Caption " +
            (first ? "&amp; notes " : "and notes ") + "of " + table + "\" TblHeader=\"" +
            (first ? "caf&#233; &lt;b&gt;" : "caf\xC3\xA9 ") + "\xE6\x97\xA5\">\r\n";
    for (int f = 0; f < 30; ++f) {
      const std::string field = "Field_" + std::to_string(f);
      text += "  <Field FldName=\"" + field + "\" FldType=\"" + (f % 3 == 0 ? "3" : "202") +
              "\" FldCaption=\"Caption " + field + "\" FldSupport=\"True\" FldWidth=\"" +
              std::to_string(f * 7) + "\"/>\r\n";
    }
    text += "  <Note>Rows of " + table + (first ? " &amp;" : " and") + " their totals</Note>\r\n" +
            "  <Script><![CDATA[If a < b And c > d Then x = \"" + (first ? "&" : "+") +
            "\"]]></Script>\r\n</Table>\r\n";
  }
  return text + "</Project>\r\n";
}

struct Fixture {
  std::filesystem::path folder;
  std::filesystem::path file;
  std::u16string path;

  Fixture() {
    char pattern[] = "/tmp/vantorel-bench-XXXXXX";
    folder = mkdtemp(pattern);
    file = folder / "large.xml";
    std::ofstream(file, std::ios::binary) << documentText();
    path = fromUtf8(file.string());
  }
};

Fixture& fixture() {
  static Fixture* instance = new Fixture;
  return *instance;
}

// pugixml reading the file under the options of each of the engine's read modes.
void parseWithPugixml(benchmark::State& state, unsigned options) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    xml::Document doc;
    if (!doc.load_file(f.file.c_str(), options)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.document_element());
  }
}
void BM_PugixmlExact(benchmark::State& state) {
  parseWithPugixml(state, pugi::parse_cdata | pugi::parse_escapes);
}
void BM_PugixmlVerbatim(benchmark::State& state) {
  parseWithPugixml(state, (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
}
void BM_PugixmlNormalised(benchmark::State& state) {
  parseWithPugixml(state, pugi::parse_default);
}
BENCHMARK(BM_PugixmlExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlVerbatim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlNormalised)->Unit(benchmark::kMillisecond);

void readDocument(benchmark::State& state, xml::ReadMode mode) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    xml::Document doc;
    if (!xml::parseFile(doc, f.path, mode)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(doc.document_element());
  }
}
// Extension declarations, control files, the code base.
void BM_DocumentExact(benchmark::State& state) {
  readDocument(state, xml::ReadMode::Exact);
}
// Language files, written back as they were read.
void BM_DocumentVerbatim(benchmark::State& state) {
  readDocument(state, xml::ReadMode::Verbatim);
}
// The settings and keyword files.
void BM_DocumentNormalised(benchmark::State& state) {
  readDocument(state, xml::ReadMode::Normalised);
}
BENCHMARK(BM_DocumentExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentVerbatim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentNormalised)->Unit(benchmark::kMillisecond);

// The project file's reader without its model: every event pulled, the text checked ahead of it.
void BM_PullParser(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    xml::StreamedText text;
    if (!text.open(f.path)) state.SkipWithError("not opened");
    xml::PullParser parser(text.text());
    std::size_t events = 0;
    for (;;) {
      const xml::PullParser::Event event = parser.next();
      if (!text.advance(parser.consumed()) || event == xml::PullParser::Event::Error) {
        state.SkipWithError("refused");
        break;
      }
      if (event == xml::PullParser::Event::End) break;
      ++events;
    }
    benchmark::DoNotOptimize(events);
  }
}
BENCHMARK(BM_PullParser)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) {
  const int rc =
      vantorel::bench::runWithRatios(argc, argv,
                                     {{"BM_DocumentExact", "BM_PugixmlExact", 3.0},
                                      {"BM_DocumentVerbatim", "BM_PugixmlVerbatim", 3.0},
                                      {"BM_DocumentNormalised", "BM_PugixmlNormalised", 3.0},
                                      {"BM_PullParser", "BM_PugixmlExact", 3.0}});
  std::error_code ec;
  std::filesystem::remove_all(vantorel::fixture().folder, ec);
  return rc;
}
