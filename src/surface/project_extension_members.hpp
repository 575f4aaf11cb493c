#pragma once
// The project object's members over the extensions, the custom scripts and the code base that
// need more than a call of the extensions layer.
#include <string>

#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "extensions/extensions.hpp"
#include "platform/automation/ref.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel {

class AGP;

// AGP.LoadCustomScriptCode: the snippet (see customScriptCode), LastErrorText emptied first.
std::u16string LoadCustomScriptCode(AGP& project, const std::u16string& scriptType,
                                    const std::u16string& codeType, const std::u16string& name,
                                    const std::u16string& ctrlId, const std::u16string& l1Key,
                                    const std::u16string& l2Key);

}  // namespace vantorel

namespace vantorel::surface {

// The collections every project object of the project's session shares.
Ref<AGPExtensions> extensionsMember(AGP& project);
Ref<AGPCodeBase> codeBaseMember(AGP& project);
Ref<AGPCustomScripts> customScriptsMember(AGP& project);
bool deleteExtensionMember(AGP& project, const std::u16string& name);

// Scripts have no declaration node to hand over: these answer False and make no entry.
bool addExtendedChartMember(AGP& project, const std::u16string& ext, const std::u16string& tbl,
                            const std::u16string& chart, const Variant& node);
bool addExtendedFieldMember(AGP& project, const std::u16string& ext, const std::u16string& tbl,
                            const std::u16string& field, const Variant& node);

}  // namespace vantorel::surface
