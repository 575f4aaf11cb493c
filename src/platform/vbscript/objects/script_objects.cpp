/*
 * Registers RegExp and Dictionary with a ClassFactory under their script names, each built by its
 * own create function.
 */
#include "platform/vbscript/objects/script_objects.hpp"

#include "platform/vbscript/objects/dictionary.hpp"
#include "platform/vbscript/objects/reg_exp.hpp"

namespace vantorel::vbs {

void registerScriptObjects(ClassFactory& factory) {
  // Both creators ignore the creation context and return a new object on each call.
  factory.registerClass(u"VBScript.RegExp", [](CreationContext*) { return createRegExp(); });
  factory.registerClass(u"Scripting.Dictionary",
                        [](CreationContext*) { return createDictionary(); });
}

Ref<Object> createRegExp() {
  return makeRef<RegExp>();
}
Ref<Object> createDictionary() {
  return makeRef<Dictionary>();
}

}  // namespace vantorel::vbs
