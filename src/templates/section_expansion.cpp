/*
 * Expands the include directives of a cached section, depth first, into an ordered list of text
 * pieces. Expander keeps a stack of the sections being expanded. start pushes the top section;
 * expand appends the text before each directive and calls include, which checks for cycles and
 * depth, pushes the target, recurses and pops. Every piece goes through append, which enforces the
 * total piece and length limits. expandSection runs one expansion and returns the pieces gathered
 * so far along with the outcome.
 */
#include "templates/section_expansion.hpp"

#include <string_view>
#include <utility>

#include "foundation/status.hpp"
#include "platform/text/strings.hpp"
#include "templates/file_cache.hpp"
#include "templates/markers.hpp"

namespace vantorel::templates {

namespace {

struct SectionRef {
  std::u16string file;
  std::u16string section;
};

std::u16string describe(const SectionRef& s) {
  return u"section \"" + s.section + u"\" of \"" + s.file + u"\"";
}

class Expander {
 public:
  // Levels hold references to their stack entries, so the stack never reallocates.
  explicit Expander(const AGPFileCache& cache) : cache_(cache), status_(cache.status()) {
    // include refuses to push once kMaxIncludeDepth + 1 entries are open, so this reservation
    // covers every level.
    stack_.reserve(kMaxIncludeDepth + 2);
  }

  // A failure leaves every level of the expansion at once.
  Expected<> expand(const SectionRef& at, std::u16string_view text) {
    std::size_t pos = 0;
    for (std::size_t p = findMarker(text, kIncludeOpen, 0); p != kNotFound;) {
      status_.Refresh();
      if (Expected<> added = append(text.substr(pos, p - pos)); !added) return added;
      const std::size_t directiveStart = p + kIncludeOpen.size();
      const std::size_t q = findMarker(text, kBlockClose, directiveStart);
      // An opening marker with no closing one ends the scan: the text from that marker onward is
      // appended as plain text.
      if (q == kNotFound) {
        pos = p;
        break;
      }
      // The directive is trimmed and split on '/', so " a.htm / head " names file a.htm and
      // section head, while a/b/c has three parts and is dropped.
      const std::vector<std::u16string> parts =
          split(trimBlanks(text.substr(directiveStart, q - directiveStart)), u"/");
      // Anything but file/section drops the directive.
      if (parts.size() == 2) {
        Expected<> included = include(at, SectionRef{std::u16string(trimBlanks(parts[0])),
                                                     std::u16string(trimBlanks(parts[1]))});
        if (!included) return included;
      }
      // Scanning resumes after the closing marker, so a dropped directive leaves no text behind.
      pos = q + kBlockClose.size();
      p = findMarker(text, kIncludeOpen, pos);
    }
    return append(text.substr(pos));
  }

  Expected<> start(const SectionRef& top) {
    stack_.push_back(top);
    // A section missing from the cache expands to a single empty piece; unlike include, start does
    // not look up the file's fault.
    const std::u16string* text = cache_.find(top.file, top.section);
    return expand(top, text ? std::u16string_view(*text) : std::u16string_view());
  }

  std::vector<std::u16string> take() { return std::move(pieces_); }

 private:
  Expected<> include(const SectionRef& from, SectionRef target) {
    // The target is compared with every open section, not only the top one, so A including B
    // including A is caught, and the message lists the chain, such as a/x -> b/y -> a/x.
    for (const SectionRef& open : stack_) {
      if (open.file != target.file || open.section != target.section) continue;
      std::u16string path;
      for (const SectionRef& s : stack_) path += s.file + u"/" + s.section + u" -> ";
      return Failure{u"***Include cycle: " + describe(target) + u" includes itself (" + path +
                     target.file + u"/" + target.section + u")! Generation failed!"};
    }
    // Checked before the push: with 65 entries open, the next include fails.
    if (stack_.size() > kMaxIncludeDepth) {
      return Failure{u"***Includes nested deeper than " +
                     toU16(static_cast<long long>(kMaxIncludeDepth)) + u" levels at " +
                     describe(target) + u", included from " + describe(from) +
                     u"! Generation failed!"};
    }
    stack_.push_back(std::move(target));
    // here refers into stack_, which the reservation keeps valid; target has been moved from and
    // is not used again.
    const SectionRef& here = stack_.back();
    const std::u16string* text = cache_.find(here.file, here.section);
    // A section its file's broken markers swallowed is a fault, not an empty section.
    if (!text) {
      if (const std::u16string* fault = cache_.fault(here.file)) {
        return Failure{u"***" + describe(here) + u", included from " + describe(from) +
                       u", is lost: " + *fault + u"! Generation failed!"};
      }
    }
    // A missing section with no recorded fault expands to an empty piece.
    Expected<> expanded = expand(here, text ? std::u16string_view(*text) : std::u16string_view());
    // The level is popped on failure as well as on success.
    stack_.pop_back();
    return expanded;
  }

  Expected<> append(std::u16string_view piece) {
    // The length is counted before the check, so the piece that would pass the limit is refused;
    // the message names the top section.
    length_ += piece.size();
    if (pieces_.size() >= kMaxExpandedPieces || length_ > kMaxExpandedLength) {
      return Failure{u"***Includes of " + describe(stack_.front()) + u" expand to more than " +
                     toU16(static_cast<long long>(kMaxExpandedPieces)) + u" pieces or " +
                     toU16(static_cast<long long>(kMaxExpandedLength)) +
                     u" characters! Generation failed!"};
    }
    pieces_.emplace_back(piece);
    return {};
  }

  const AGPFileCache& cache_;
  AGPStatus& status_;
  std::vector<SectionRef> stack_;
  std::vector<std::u16string> pieces_;
  std::size_t length_ = 0;
};

}  // namespace

ExpandedSection expandSection(const AGPFileCache& cache, const std::u16string& file,
                              const std::u16string& section) {
  Expander expander(cache);
  ExpandedSection expanded;
  expanded.outcome = expander.start(SectionRef{file, section});
  expanded.pieces = expander.take();
  // A failure on the very first append leaves no pieces, so one empty piece is added and callers
  // always get at least one.
  if (expanded.pieces.empty()) expanded.pieces.emplace_back();
  return expanded;
}

ExpandedSection expandSection(EngineSession& session, const std::u16string& file,
                              const std::u16string& section) {
  return expandSection(SharedFileCache(session), file, section);
}

}  // namespace vantorel::templates
