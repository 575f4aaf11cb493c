/*
 * Turns parsed template blocks into VBScript lines. translateSystemSource parses one system-code
 * source and emits each block either as code as it stands or as a statement of the form `F = F &
 * expr` that appends to the function's value. wrapSystemFunction puts a Function header, the
 * filled-in prefix and suffix and an optional USER_ override line around such a body.
 * translateTemplateText emits statements that append to ztSB, and stores each literal piece in
 * ztAr under a running number. Each translator makes its own parser in the session and stops with
 * the parser's failure when the text does not parse.
 */
#include "templates/script_translation.hpp"

#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/script_text.hpp"
#include "foundation/string_builder.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/ui/ui.hpp"
#include "templates/template_parser.hpp"

namespace vantorel::templates {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

}  // namespace

Expected<> translateSystemSource(EngineSession& session, std::u16string_view source,
                                 bool multiline, bool indent, std::u16string_view functionName,
                                 std::u16string& out) {
  const Ref<AGParser> parser = makeRef<AGParser>(Ref<EngineSession>(&session));
  if (Expected<> parsed = parser->parse(std::u16string(source)); !parsed) {
    // On a parse failure the caller gets the untranslated source back in out, together with the
    // failure.
    out.assign(source);
    return parsed;
  }
  const std::u16string n(functionName);
  // With functionName "Render", an expression block x becomes `Render = Render & x`.
  const std::u16string append = n + u" = " + n + u" & ";
  out.clear();
  // Parser blocks are numbered from 1 to Count inclusive.
  for (std::int32_t i = 1; i <= parser->Count(); ++i) {
    const AGBlock& block = parser->block(i);
    const std::u16string name(block.BlockName);
    switch (block.BlockType) {
      case kBlockCode:
        out += parser->blockValue(i);
        break;
      case kBlockExpression:
        out += append + name;
        break;
      case kBlockIndented:
        // The indent string is set in zt_IndentWrk first, then put in front of the expression's
        // value.
        out += u"zt_IndentWrk = \"" + std::u16string(block.BlockIndent) + u"\"";
        out += kCrLf;
        out += append + u"zt_IndentWrk & " + name;
        break;
      case kBlockPhrase:
        // The phrase key goes in as a quoted string literal; kBlockPhraseExpr below passes name as
        // an expression evaluated at run time instead.
        out += append + u"Language.Phrase(" + toString(QuoteStr(Variant(name), Variant(1))) + u")";
        break;
      case kBlockPhraseExpr:
        out += append + u"Language.Phrase(" + name + u")";
        break;
      case kBlockText: {
        std::u16string text(parser->blockValue(i));
        // Without multiline, CR LF pairs are removed from literal text; a text left empty emits
        // nothing, not even the line end, because continue skips it.
        if (!multiline) text = replaceAll(text, kCrLf, u"");
        if (text.empty()) continue;
        const std::u16string expr = TextToVbsExpr(text, indent ? u"zt_IndentWrk" : u"");
        // With no function name (class-level code), the text's expression stands alone on its line
        // instead of being appended.
        out += n.empty() ? expr : append + expr;
        break;
      }
      // Unknown block types add nothing, and continue also skips their line end.
      default:
        continue;
    }
    out += kCrLf;
  }
  return {};
}

std::u16string wrapSystemFunction(std::u16string_view name, std::u16string_view parm,
                                  std::u16string_view body, std::u16string_view prefix,
                                  std::u16string_view suffix, bool override) {
  // fill puts in <name> first, then <parm>, and only in the prefix and suffix; the body is copied
  // unchanged.
  const auto fill = [&](std::u16string_view text) {
    return replaceAll(replaceAll(text, u"<name>", name), u"<parm>", parm);
  };
  const std::u16string n(name);
  std::u16string out;
  // The function is preceded by a blank line and a comment line naming it.
  out += kCrLf;
  out += u"' " + n;
  out += kCrLf;
  out += u"Function " + n + u"(" + std::u16string(parm) + u")";
  out += kCrLf;
  out += fill(prefix);
  out += body;
  out += fill(suffix);
  if (override) {
    out += kCrLf;
    // For name Foo this emits `If SCRPT.UserModuleExist("USER_Foo") Then Foo=USER_Foo(Foo)`, after
    // the suffix, so the user function gets the finished value and its result replaces it.
    out += u"If SCRPT.UserModuleExist(\"USER_" + n + u"\") Then " + n + u"=USER_" + n + u"(" + n +
           u")";
    out += kCrLf;
  }
  out += u"End Function";
  out += kCrLf;
  return out;
}

Expected<> translateTemplateText(EngineSession& session, std::u16string_view text,
                                 AGPStringBuilder& arrays, AGPStringBuilder& body,
                                 std::int32_t& textCount) {
  const Ref<AGParser> parser = makeRef<AGParser>(Ref<EngineSession>(&session));
  // A parse failure returns before anything is appended to arrays or body, and textCount stays as
  // it was.
  if (Expected<> parsed = parser->parse(std::u16string(text)); !parsed) return parsed;
  const auto line = [](AGPStringBuilder& to, std::u16string_view s) {
    to.appendText(s);
    to.appendText(kCrLf);
  };
  for (std::int32_t i = 1; i <= parser->Count(); ++i) {
    // Lets the host UI run once per block.
    ui::yieldToHost();
    const AGBlock& block = parser->block(i);
    const std::u16string name(block.BlockName);
    switch (block.BlockType) {
      case kBlockCode:
        line(body, parser->blockValue(i));
        break;
      case kBlockExpression:
        line(body, u"ztSB.Append(" + name + u")");
        break;
      case kBlockIndented:
        line(body, u"zt_IndentWrk = \"" + std::u16string(block.BlockIndent) + u"\"");
        line(body, u"ztSB.Append(zt_IndentWrk)");
        line(body, u"ztSB.Append(" + name + u")");
        break;
      case kBlockPhrase:
        // The key stands in a string literal of the page inside a string literal of this script,
        // so each quote in it is doubled twice.
        line(body, u"ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"" +
                       replaceAll(name, u"\"", u"\"\"\"\"") + u"\"\") %>\")");
        break;
      case kBlockPhraseExpr:
        // The key is evaluated when this script runs, and its value is put between quotes in the
        // emitted page code.
        line(body,
             u"ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"\" & " + name + u" & \"\"\") %>\")");
        break;
      case kBlockText: {
        const std::u16string expr = TextToVbsExpr(parser->blockValue(i), u"");
        // A piece whose expression is empty adds neither an array line nor an output statement,
        // and it takes no number.
        if (expr.empty()) break;
        // textCount is raised before it is used, so numbering carries on across calls: starting at
        // 3, the next piece is ztAr(4).
        const std::u16string n = toU16(++textCount);
        line(arrays, u"ztAr(" + n + u") = " + expr);
        line(body, u"ztSB.Append(ztAr(" + n + u"))");
        break;
      }
      default:
        break;
    }
  }
  return {};
}

}  // namespace vantorel::templates
