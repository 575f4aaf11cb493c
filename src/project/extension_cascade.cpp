/*
 * Every table, chart and field rename or deletion is handed to the ExtensionCascade handler, which
 * is looked up afresh on each call rather than cached, so a handler installed after start-up is
 * still seen. While none is installed, each function returns without doing anything.
 */
#include "project/extension_cascade.hpp"

#include "foundation/engine_session.hpp"

namespace vantorel {

namespace {

// The installed handler, or null while none is installed; every forwarding function below tests it
// before calling through it.
ExtensionCascade* handler() noexcept {
  return Installed<ExtensionCascade>::get();
}

}  // namespace

void ExtRenameTable(EngineSession& session, std::u16string_view oldName,
                    std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameTable(session, oldName, newName);
}

void ExtDeleteTable(EngineSession& session, std::u16string_view name) {
  if (ExtensionCascade* h = handler()) h->deleteTable(session, name);
}

void ExtRenameChart(EngineSession& session, std::u16string_view table, std::u16string_view oldName,
                    std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameChart(session, table, oldName, newName);
}

void ExtDeleteChart(EngineSession& session, std::u16string_view table, std::u16string_view chart) {
  if (ExtensionCascade* h = handler()) h->deleteChart(session, table, chart);
}

void ExtRenameField(EngineSession& session, std::u16string_view table, std::u16string_view oldName,
                    std::u16string_view newName) {
  if (ExtensionCascade* h = handler()) h->renameField(session, table, oldName, newName);
}

void ExtDeleteField(EngineSession& session, std::u16string_view table, std::u16string_view field) {
  if (ExtensionCascade* h = handler()) h->deleteField(session, table, field);
}

bool CustomScriptsChange(EngineSession& session, std::u16string_view oldName,
                         std::u16string_view newName) {
  // Empty names are refused before the handler is consulted, so an installed handler is never
  // asked to carry an empty name along.
  if (oldName.empty() || newName.empty()) return false;
  ExtensionCascade* h = handler();
  // Without a handler this gives false rather than calling through null; otherwise the handler's
  // own answer is returned.
  return h && h->changeCustomScripts(session, oldName, newName);
}

}  // namespace vantorel
