/*
 * Registers the file-system and ADO stream classes with the factory under their script names; each
 * call makes a new object and ignores the creation context.
 */
#include "platform/vbscript/objects/file_objects.hpp"

#include "platform/vbscript/objects/ado_stream.hpp"
#include "platform/vbscript/objects/file_system.hpp"

namespace vantorel::vbs {

void registerFileObjects(vantorel::ClassFactory& factory) {
  factory.registerClass(u"Scripting.FileSystemObject",
                        [](CreationContext*) { return Ref<Object>(makeRef<FileSystemObject>()); });
  factory.registerClass(u"ADODB.Stream",
                        [](CreationContext*) { return Ref<Object>(makeRef<AdoStream>()); });
}

}  // namespace vantorel::vbs
