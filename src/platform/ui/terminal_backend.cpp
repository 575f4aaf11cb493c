/*
 * Puts questions to a person. render turns a question into a numbered prompt, readLine reads one
 * line from the input byte by byte while watching for Ctrl-C, and parseTypedAnswer maps the text
 * onto the question's buttons, items or a typed name. ask keeps reading until a line is accepted,
 * input ends or an interrupt comes, and hides the progress line for the whole exchange so that
 * prompt and bar do not mix.
 */
#include "platform/ui/terminal_backend.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/automation/vb_errors.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"

namespace vantorel::ui {

namespace {

enum class ReadEnd { Line, EndOfInput, Interrupted };

// Reads one byte at a time, so nothing past the newline is taken from the descriptor.
ReadEnd readLine(int fd, std::string& line) {
  line.clear();
  for (;;) {
    // A Ctrl-C that came before the read began interrupts no read: the flag is looked at
    // between short waits, so the question still ends at once.
    if (interruptRequested()) return ReadEnd::Interrupted;
    pollfd p{fd, POLLIN, 0};
    // The 200 ms wait bounds how late an interrupt is noticed; a timeout or a signal just loops
    // back to the check.
    const int ready = ::poll(&p, 1, 200);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    char c;
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // End of input or a read error after some bytes still gives a line, so a last line with no
    // newline is answered; with nothing read it is EndOfInput.
    if (n <= 0) return line.empty() ? ReadEnd::EndOfInput : ReadEnd::Line;
    if (c == '\n') return ReadEnd::Line;
    line += c;
  }
}

// Prefix matching in parseTypedAnswer runs against these labels, so the two-word answers can be
// typed as spoken, such as "no t" for No to all.
std::u16string label(Answer a) {
  switch (a) {
    case Answer::YesToAll:
      return u"Yes to all";
    case Answer::NoToAll:
      return u"No to all";
    default:
      return std::u16string(answerName(a));
  }
}

// Only errors and warnings get a leading word; other icons print the text alone.
std::u16string_view iconWord(Icon icon) {
  switch (icon) {
    case Icon::Critical:
      return u"Error: ";
    case Icon::Exclamation:
      return u"Warning: ";
    default:
      return u"";
  }
}

// A pick question with items a and b, default 0 and a Cancel button ends in "  1) a", "  2) b" and
// "Choose 1-2 [1], Cancel: ", with the default shown 1-based.
std::u16string render(const Question& q) {
  std::u16string out = u"\n";
  if (!q.title.empty()) out += q.title + u"\n";
  out += iconWord(q.icon);
  out += q.text + u"\n";
  if (q.kind == QuestionKind::PickOne) {
    for (std::size_t i = 0; i < q.items.size(); ++i) {
      out += u"  " + toU16(static_cast<long long>(i + 1)) + u") " + q.items[i] + u"\n";
    }
    if (q.items.empty()) {
      out += u"Type a name";
    } else {
      out += u"Choose 1-" + toU16(static_cast<long long>(q.items.size())) + u" [" +
             toU16(static_cast<long long>(q.defaultItem + 1)) + u"]";
      if (q.typable) out += u" or type a name";
    }
    for (Answer a : q.buttons) {
      if (a == Answer::Cancel) out += u", Cancel";
    }
    return out + u": ";
  }
  // A single button is shown as an acknowledgement, not as a numbered choice.
  if (q.buttons.size() == 1) return out + u"[" + label(q.buttons[0]) + u"] Press Enter: ";
  for (std::size_t i = 0; i < q.buttons.size(); ++i) {
    // All buttons go on one line, such as "  1) Yes  2) No", with the default named after it.
    out += u"  " + toU16(static_cast<long long>(i + 1)) + u") " + label(q.buttons[i]);
  }
  return out + u"\nAnswer [" + label(q.defaultButton) + u"]: ";
}

bool isDigits(std::u16string_view s) {
  // At most nine digits, so toNumber cannot overflow; "0" passes here and is refused by the range
  // checks.
  if (s.empty() || s.size() > 9) return false;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

std::size_t toNumber(std::u16string_view s) {
  std::size_t n = 0;
  for (char16_t c : s) n = n * 10 + static_cast<std::size_t>(c - u'0');
  return n;
}

}  // namespace

// Nothing means the text is not accepted: ask prints a hint and reads again.
std::optional<Reply> parseTypedAnswer(const Question& q, std::u16string_view typed) {
  std::u16string_view t = trimBlanks(typed);
  // A lone button is an acknowledgement: whatever is typed presses it.
  if (t.empty() && q.typable && q.items.empty()) return std::nullopt;  // nothing to take
  // Otherwise an empty line takes the default reply.
  if (t.empty() || (q.kind != QuestionKind::PickOne && q.buttons.size() == 1)) {
    return defaultReply(q);
  }
  if (q.kind == QuestionKind::PickOne) {
    // In a pick question a number chooses an item, 1-based: with three items, "3" gives index 2,
    // while "0" or "4" is refused rather than read as a button.
    if (isDigits(t)) {
      std::size_t n = toNumber(t);
      if (n >= 1 && n <= q.items.size()) return Reply{Answer::OK, n - 1};
      return std::nullopt;
    }
  } else if (isDigits(t)) {
    std::size_t n = toNumber(t);
    // Elsewhere a number is a button's position as rendered: with Yes, No and Cancel, "2" is No.
    if (n >= 1 && n <= q.buttons.size()) return Reply{q.buttons[n - 1], 0};
    return std::nullopt;
  }
  // Names are tried after numbers: an exact name wins at once, else a prefix of exactly one label;
  // two or more matching labels refuse the text.
  std::optional<Answer> exact = parseAnswerName(t);
  std::optional<Answer> byPrefix;
  int prefixMatches = 0;
  for (Answer a : q.buttons) {
    // A button typed by name in a pick question keeps the default item, so OK typed out confirms
    // the default.
    if (exact == a) return Reply{a, q.kind == QuestionKind::PickOne ? q.defaultItem : 0};
    if (startsWithNoCase(label(a), t)) {
      byPrefix = a;
      ++prefixMatches;
    }
  }
  if (prefixMatches == 1) {
    return Reply{*byPrefix, q.kind == QuestionKind::PickOne ? q.defaultItem : 0};
  }
  // Text that names no button becomes a typed name when the list allows one; pickedName then reads
  // the text, not the item.
  if (q.typable) return Reply{Answer::OK, 0, std::u16string(t)};
  return std::nullopt;
}

Expected<Reply> TerminalBackend::ask(const Question& q) {
  progress_.hide();
  writeAll(out_, toUtf8(render(q)));
  // Stays the default when input ends before any line is accepted.
  Reply reply = defaultReply(q);
  std::string line;
  for (;;) {
    ReadEnd end = readLine(in_, line);
    if (end == ReadEnd::EndOfInput) {
      // Ends the prompt line the user never finished.
      writeAll(out_, "\n");
      break;
    }
    if (end == ReadEnd::Interrupted) {
      writeAll(out_, "\n");
      // Redrawn before both returns below, so an interrupted question leaves the progress line as
      // it found it.
      progress_.show();
      for (Answer a : q.buttons) {
        if (a == Answer::Cancel) return Reply{Answer::Cancel, 0};
      }
      // Without a Cancel to press, taking the default would go on as if nothing was typed: the
      // user wants the run to stop.
      return Failure{u"Interrupted (Ctrl-C) at the question; nothing more was done.",
                     vberr::kUserInterrupt,
                     {},
                     {},
                     u"vantorel"};
    }
    // Drops the carriage return of a CRLF line, which would otherwise fail isDigits and every
    // name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::optional<Reply> r = parseTypedAnswer(q, fromUtf8(line))) {
      reply = *r;
      break;
    }
    writeAll(out_, "Please choose one of the numbers shown: ");
  }
  progress_.show();
  return reply;
}

void TerminalBackend::say(std::u16string_view text) {
  // The progress line is cleared before the message and redrawn after, so the two do not share a
  // line.
  progress_.hide();
  writeAll(out_, toUtf8(text) + "\n");
  progress_.show();
}

}  // namespace vantorel::ui
