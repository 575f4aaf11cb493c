#include "platform/xml/well_formed.hpp"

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
  // Each search is bounded by the construct it is in, so the pass stays linear in the text.
  std::optional<MarkupFault> textRun(std::size_t from, std::size_t end);
  std::optional<MarkupFault> value(std::size_t from, std::size_t end);
  std::optional<MarkupFault> startTag(std::size_t& i);
  std::optional<MarkupFault> fault(std::size_t at, std::string description) const {
    return MarkupFault{at, std::move(description)};
  }

  std::string_view text_;
  bool fragment_;
  bool doctype_ = false;
  bool rootSeen_ = false;
  std::size_t depth_ = 0;
};

std::optional<MarkupFault> Scan::textRun(std::size_t from, std::size_t end) {
  const std::string_view run = text_.substr(from, end - from);
  if (depth_ == 0 && !fragment_) {
    for (std::size_t k = 0; k < run.size(); ++k) {
      if (!isXmlBlank(run[k])) return fault(from + k, kTextOutsideRoot);
    }
    return std::nullopt;
  }
  for (std::size_t amp = run.find('&'); amp != std::string_view::npos; amp = run.find('&', amp + 1)) {
    if (auto why = referenceFault(run.substr(amp), false, doctype_)) return fault(from + amp, *why);
  }
  return std::nullopt;
}

std::optional<MarkupFault> Scan::value(std::size_t from, std::size_t end) {
  const std::string_view raw = text_.substr(from, end - from);
  for (std::size_t at = raw.find_first_of("&<"); at != std::string_view::npos;
       at = raw.find_first_of("&<", at + 1)) {
    if (raw[at] == '<') return fault(from + at, kLessThanInValue);
    if (auto why = referenceFault(raw.substr(at), true, doctype_)) return fault(from + at, *why);
  }
  return std::nullopt;
}

// From the '<' of a start tag to just after its '>'.
std::optional<MarkupFault> Scan::startTag(std::size_t& i) {
  if (depth_ == 0 && rootSeen_ && !fragment_) return fault(i, kSecondRoot);
  rootSeen_ = true;
  for (++i; i < text_.size() && text_[i] != '>'; ++i) {
    if (text_[i] != '"' && text_[i] != '\'') continue;
    const std::size_t close = text_.find(text_[i], i + 1);
    if (close == std::string_view::npos) {
      i = text_.size();
      return std::nullopt;
    }
    if (auto f = value(i + 1, close)) return f;
    i = close;
  }
  if (i < text_.size() && text_[i - 1] != '/') ++depth_;
  ++i;
  return std::nullopt;
}

std::optional<MarkupFault> Scan::run() {
  std::size_t i = 0;
  while (i < text_.size()) {
    const std::size_t lt = text_.find('<', i);
    const std::size_t end = lt == std::string_view::npos ? text_.size() : lt;
    if (auto f = textRun(i, end)) return f;
    i = end;
    if (i >= text_.size()) break;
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
