/*
 * Reads script files whole. loadScriptFile fails with a user-facing text for an empty or missing
 * path. readScriptFile hands that text to the notice list and returns an empty string.
 */
#include "templates/script_files.hpp"

#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/text_files.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"

namespace vantorel {

Expected<std::u16string> loadScriptFile(std::u16string_view path) {
  if (path.empty() || !fs::fileExists(path)) {
    return Failure{productTitle() + u": Script file " + std::u16string(path) +
                   u" not found! Content not loaded!"};
  }
  return toString(ReadTextFile(Variant(std::u16string(path))));
}

std::u16string readScriptFile(std::u16string_view path, NoticeList& tell) {
  Expected<std::u16string> text = loadScriptFile(path);
  if (!text) {
    // The failure text is moved into the notice, so the failure is left without its text
    // afterwards.
    tell.add(Notice{std::move(text.failure().text)});
    return {};
  }
  return std::move(*text);
}

}  // namespace vantorel
