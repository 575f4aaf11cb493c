#include "surface/project_extension_members.hpp"

#include "agp/agp.hpp"
#include "extensions/extension_operations.hpp"
#include "extensions/script_functions.hpp"
#include "foundation/engine_session.hpp"

namespace vantorel {

std::u16string LoadCustomScriptCode(AGP& project, const std::u16string& scriptType,
                                    const std::u16string& codeType, const std::u16string& name,
                                    const std::u16string& ctrlId, const std::u16string& l1Key,
                                    const std::u16string& l2Key) {
  project.session().lastErrorText.clear();
  return customScriptCode(project, scriptType, codeType, name, ctrlId, l1Key, l2Key);
}

}  // namespace vantorel

namespace vantorel::surface {

Ref<AGPExtensions> extensionsMember(AGP& project) {
  return Ref<AGPExtensions>(&SharedExtensions(project.session()));
}
Ref<AGPCodeBase> codeBaseMember(AGP& project) {
  return Ref<AGPCodeBase>(&SharedCodeBase(project.session()));
}
Ref<AGPCustomScripts> customScriptsMember(AGP& project) {
  return Ref<AGPCustomScripts>(&SharedCustomScripts(project.session()));
}
bool deleteExtensionMember(AGP& project, const std::u16string& name) {
  return DeleteExtension(project.session(), name);
}

// A script holds no XML node of the engine's declaration documents: whatever it passes is no
// declaration node, which the operations answer with False and no entry, as for an absent one.
bool addExtendedChartMember(AGP& project, const std::u16string& ext, const std::u16string& tbl,
                            const std::u16string& chart, const Variant& /*node*/) {
  return AddExtendedChart(project, ext, tbl, chart, xml::Node{});
}
bool addExtendedFieldMember(AGP& project, const std::u16string& ext, const std::u16string& tbl,
                            const std::u16string& field, const Variant& /*node*/) {
  return AddExtendedField(project, ext, tbl, field, xml::Node{});
}

}  // namespace vantorel::surface
