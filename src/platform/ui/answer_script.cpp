/*
 * Reads an answers file, in which each line gives one answer to the next question the program asks
 * the user. Lines are parsed in order into entries, each with an optional prefix before "=>" that
 * limits it to questions whose title or text starts with that prefix. An entry can be a button, a
 * 1-based item number, Default, or a quoted name. answer() takes the first unused entry that
 * applies and turns it into a Reply. An entry that does not fit the question becomes a Failure
 * that gives the file and line. remaining() counts the entries never used.
 */
#include "platform/ui/answer_script.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/automation/automation_error.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::ui {

namespace {

// The error source that metByQuestion stamps on failures found while answering a question.
constexpr std::u16string_view kSource = u"Vantorel answers";

// The format shown below carries the code kInvalidProcedureCall, for both parse errors and misfit
// answers.
Failure lineFailure(std::u16string_view origin, int line, std::u16string_view what) {
  // "FILE:LINE: what", which editors and terminals jump to.
  return Failure{std::u16string(origin) + u":" + toU16(line) + u": " + std::u16string(what),
                 vberr::kInvalidProcedureCall};
}

// '\r' is stripped only at the end, so files with CRLF line endings parse the same as LF files.
std::u16string_view trimSpace(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool offers(const Question& q, Answer a) {
  return std::find(q.buttons.begin(), q.buttons.end(), a) != q.buttons.end();
}

// Lists what would have fitted, for the misfit message. A pick list with 3 items that accepts
// typing gives "1 to 3, a "name"", followed by each button's answerName.
std::u16string choices(const Question& q) {
  std::u16string out;
  if (q.kind == QuestionKind::PickOne) {
    if (!q.items.empty()) out = u"1 to " + toU16(static_cast<long long>(q.items.size()));
    if (q.typable) out += std::u16string(out.empty() ? u"" : u", ") + u"a \"name\"";
  }
  for (Answer a : q.buttons) {
    if (!out.empty()) out += u", ";
    out += answerName(a);
  }
  return out;
}

}  // namespace

Expected<AnswerScript> AnswerScript::parse(std::string_view utf8, std::u16string_view origin) {
  AnswerScript script;
  script.origin_ = origin;
  std::u16string text = fromUtf8(utf8);
  std::u16string_view rest = text;
  // The byte order mark is removed after decoding, as U+FEFF.
  if (!rest.empty() && rest.front() == u'\xFEFF') rest.remove_prefix(1);

  int lineNo = 0;
  while (!rest.empty()) {
    std::size_t eol = rest.find(u'\n');
    std::u16string_view line = trimSpace(rest.substr(0, eol));
    rest = eol == std::u16string_view::npos ? std::u16string_view() : rest.substr(eol + 1);
    ++lineNo;
    // Blank lines and '#' lines still advance lineNo, so error messages point to the real line in
    // the file.
    if (line.empty() || line.front() == u'#') continue;

    Entry e;
    e.line = lineNo;
    // The last "=>" is the separator, so the prefix may itself contain "=>". For example, `Save =>
    // now? => Yes` applies to "Save => now?" and answers Yes.
    std::size_t arrow = line.rfind(u"=>");
    if (arrow != std::u16string_view::npos) {
      e.appliesTo = trimSpace(line.substr(0, arrow));
      if (e.appliesTo.empty()) return lineFailure(origin, lineNo, u"nothing before \"=>\"");
      line = trimSpace(line.substr(arrow + 2));
      if (line.empty()) return lineFailure(origin, lineNo, u"no answer after \"=>\"");
    }
    e.written = line;
    // Requiring at least 3 characters means `""` is not taken as a name.
    if (line.size() >= 3 && line.front() == u'"' && line.back() == u'"') {
      e.kind = Entry::Kind::Name;
      e.name = line.substr(1, line.size() - 2);
    } else if (equalsNoCase(line, u"Default")) {
      e.kind = Entry::Kind::Default;
    } else if (std::all_of(line.begin(), line.end(),
                           [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      // At most 9 digits keeps n below 10^9, so it cannot overflow. "1234567890" is rejected.
      if (line.size() > 9) {
        return lineFailure(origin, lineNo,
                           u"item number " + std::u16string(line) + u" is too large");
      }
      std::size_t n = 0;
      for (char16_t c : line) n = n * 10 + static_cast<std::size_t>(c - u'0');
      if (n == 0) return lineFailure(origin, lineNo, u"items are numbered from 1");
      e.kind = Entry::Kind::Item;
      e.item = n;
    } else if (std::optional<Answer> a = parseAnswerName(line)) {
      e.kind = Entry::Kind::Button;
      e.button = *a;
    } else {
      return lineFailure(
          origin, lineNo,
          u"unknown answer \"" + std::u16string(line) +
              u"\" (an answer is a button such as Yes or NoToAll, an item number, Default or a "
              u"\"name\" in double quotes)");
    }
    // Order matters: answer() always takes the earliest unused entry that applies.
    script.entries_.push_back(std::move(e));
  }
  return script;
}

Expected<AnswerScript> AnswerScript::load(std::u16string_view file) {
  const Expected<std::string> bytes = fs::readFile(file);
  if (!bytes) {
    return Failure{u"The answers file \"" + std::u16string(file) +
                       u"\" named by VANTOREL_ANSWERS cannot be read: " +
                       fs::reasonOf(bytes.failure()),
                   vberr::kFileNotFound};
  }
  return parse(*bytes, file);
}

Failure AnswerScript::metByQuestion(Failure failure) {
  failure.source = kSource;
  return failure;
}

// An entry with an empty prefix applies to any question. Prefixes match case-insensitively. When
// no unused entry applies, the result is an empty optional, not a failure.
Expected<std::optional<Reply>> AnswerScript::answer(const Question& q) {
  auto applies = [&](const Entry& e) {
    return !e.used && (e.appliesTo.empty() || startsWithNoCase(q.title, e.appliesTo) ||
                       startsWithNoCase(q.text, e.appliesTo));
  };
  auto it = std::find_if(entries_.begin(), entries_.end(), applies);
  if (it == entries_.end()) return std::optional<Reply>();
  Entry& e = *it;
  // The entry is marked used before it is checked against the question, so an entry that does not
  // fit is still consumed.
  e.used = true;

  auto misfit = [&]() {
    std::u16string about = q.title.empty() ? q.text : q.title + u": " + q.text;
    return metByQuestion(lineFailure(origin_, e.line,
                                     u"\"" + e.written + u"\" does not answer \"" + about +
                                         u"\" (choices: " + choices(q) + u")"));
  };
  const bool pick = q.kind == QuestionKind::PickOne;
  switch (e.kind) {
    case Entry::Kind::Default:
      return std::optional<Reply>(defaultReply(q));
    case Entry::Kind::Item:
      if (!pick || e.item > q.items.size()) return misfit();
      // Items are numbered from 1 in the file but counted from 0 in the reply, so "2" picks index
      // 1 and needs at least 2 items.
      return std::optional<Reply>(Reply{Answer::OK, e.item - 1});
    case Entry::Kind::Button:
      if (!offers(q, e.button)) return misfit();
      // For a pick list, a button reply carries the question's default item. Otherwise the item is
      // 0.
      return std::optional<Reply>(Reply{e.button, pick ? q.defaultItem : 0});
    case Entry::Kind::Name:
      if (!pick || !q.typable) return misfit();
      return std::optional<Reply>(Reply{Answer::OK, 0, e.name});
  }
  return std::optional<Reply>();
}

// Entries that were never used show that the script holds answers for questions that were not
// asked.
std::size_t AnswerScript::remaining() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.used; }));
}

}  // namespace vantorel::ui
