#include "project/extension_cascade.hpp"

#include "foundation/engine_session.hpp"

namespace vantorel {

namespace {

ExtensionCascade* handler() noexcept {
  return Installed<ExtensionCascade>::get();
}

}  // namespace

void ExtRenameTable(std::u16string_view oldName, std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameTable(projectContext(), oldName, newName);
}

void ExtDeleteTable(std::u16string_view name) {
  if (ExtensionCascade* h = handler()) h->deleteTable(projectContext(), name);
}

void ExtRenameChart(std::u16string_view table, std::u16string_view oldName,
                    std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameChart(projectContext(), table, oldName, newName);
}

void ExtDeleteChart(std::u16string_view table, std::u16string_view chart) {
  if (ExtensionCascade* h = handler()) h->deleteChart(projectContext(), table, chart);
}

void ExtRenameField(std::u16string_view table, std::u16string_view oldName,
                    std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameField(projectContext(), table, oldName, newName);
}

void ExtDeleteField(std::u16string_view table, std::u16string_view field) {
  if (ExtensionCascade* h = handler()) h->deleteField(projectContext(), table, field);
}

bool CustomScriptsChange(std::u16string_view oldName, std::u16string_view newName) {
  if (oldName.empty() || newName.empty()) return false;
  ExtensionCascade* h = handler();
  return h && h->changeCustomScripts(projectContext(), oldName, newName);
}

}  // namespace vantorel
