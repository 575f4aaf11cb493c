#include "platform/xml/well_formed.hpp"

#include "platform/text/byte_scan.hpp"
#include "platform/xml/references.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel::xml {

namespace {

// Past the end of the construct that starts at from and ends with close; the text's end when
// it does not.
std::size_t past(std::string_view text, std::string_view close, std::size_t from) noexcept {
  const std::size_t end = text.find(close, from);
  return end == std::string_view::npos ? text.size() : end + close.size();
}

// Past "<!DOCTYPE ...>", whose internal subset may hold '>' in quoted strings and comments.
std::size_t pastDoctype(std::string_view text, std::size_t i) noexcept {
  int brackets = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = past(text, std::string_view(&c, 1), i + 1);
    } else if (text.substr(i, 4) == "<!--") {
      i = past(text, "-->", i + 4);
    } else if (c == '[') {
      ++brackets;
      ++i;
    } else if (c == ']') {
      --brackets;
      ++i;
    } else if (c == '>' && brackets <= 0) {
      return i + 1;
    } else {
      ++i;
    }
  }
  return i;
}

class Scan {
 public:
  Scan(std::string_view text, bool fragment) : text_(text), fragment_(fragment) {}
  std::optional<MarkupFault> run();

 private:
  // Every search is bounded by the construct it is in and most pass sixteen bytes at a time, so
  // the pass stays linear in the text and near the cost of the parse before it.
  std::optional<MarkupFault> startTag(std::size_t& i);
  template <char Quote>
  std::optional<MarkupFault> value(std::size_t& i);
  std::optional<MarkupFault> fault(std::size_t at, std::string description) const {
    return MarkupFault{at, std::move(description)};
  }

  std::string_view text_;
  bool fragment_;
  bool doctype_ = false;
  bool rootSeen_ = false;
  std::size_t depth_ = 0;
};

// From just after the opening quote to just after the closing one.
template <char Quote>
std::optional<MarkupFault> Scan::value(std::size_t& i) {
  const char* p = text_.data();
  const std::size_t n = text_.size();
  for (;;) {
    i = scan::findFirstOf<Quote, '&', '<'>(p, i, n);
    if (i >= n) return std::nullopt;
    if (p[i] == Quote) break;
    if (p[i] == '<') return fault(i, kLessThanInValue);
    if (auto why = referenceFault(text_.substr(i), true, doctype_)) return fault(i, *why);
    ++i;
  }
  ++i;
  return std::nullopt;
}

// From the '<' of a start tag to just after its '>'.
std::optional<MarkupFault> Scan::startTag(std::size_t& i) {
  if (depth_ == 0 && rootSeen_ && !fragment_) return fault(i, kSecondRoot);
  rootSeen_ = true;
  const char* p = text_.data();
  const std::size_t n = text_.size();
  for (++i;;) {
    i = scan::findFirstOf<'>', '"', '\''>(p, i, n);
    if (i >= n) return std::nullopt;
    if (p[i] == '>') break;
    const std::optional<MarkupFault> f = p[i] == '"' ? value<'"'>(++i) : value<'\''>(++i);
    if (f) return f;
  }
  if (p[i - 1] != '/') ++depth_;
  ++i;
  return std::nullopt;
}

std::optional<MarkupFault> Scan::run() {
  const char* p = text_.data();
  const std::size_t n = text_.size();
  std::size_t i = 0;
  while (i < n) {
    if (depth_ == 0 && !fragment_) {
      // Beside the root only blanks stand between the markup.
      while (i < n && isXmlBlank(p[i])) ++i;
      if (i >= n) break;
      if (p[i] != '<') return fault(i, kTextOutsideRoot);
    } else {
      i = scan::findFirstOf<'<', '&'>(p, i, n);
      if (i >= n) break;
      if (p[i] == '&') {
        if (auto why = referenceFault(text_.substr(i), false, doctype_)) return fault(i, *why);
        ++i;
        continue;
      }
    }
    const std::string_view rest = text_.substr(i);
    if (rest.starts_with("<!--")) {
      i = past(text_, "-->", i + 4);
    } else if (rest.starts_with("<![CDATA[")) {
      i = past(text_, "]]>", i + 9);
    } else if (rest.starts_with("<?")) {
      i = past(text_, "?>", i + 2);
    } else if (rest.starts_with("<!")) {
      doctype_ = true;
      i = pastDoctype(text_, i + 2);
    } else if (rest.starts_with("</")) {
      if (depth_ > 0) --depth_;
      i = past(text_, ">", i + 2);
    } else if (auto f = startTag(i)) {
      return f;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MarkupFault> firstMarkupFault(std::string_view text, bool fragment) {
  return Scan(text, fragment).run();
}

}  // namespace vantorel::xml
