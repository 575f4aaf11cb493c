#pragma once
// Custom views: tables of the model whose columns come from a query the user typed. What the
// project object's entries do to add one, give its fields their sources, and turn one into an
// ordinary view once the database holds that view. The entries (AGP.LoadCustomView and
// AGP.ChangeCustomViewToView, see src/surface) say the failures in LastErrorText.
#include <string>

#include "database/database_load.hpp"
#include "fields/field.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGP;

// The connection string custom-view queries run on: the Access provider and file, the ODBC data
// source, or the stored connection string; "" without a database. A setting it is made of that
// a script gave a value without text fails as CStr does; CustomViewConnStr raises that.
Expected<std::u16string> tryCustomViewConnStr(AGP& project);
std::u16string CustomViewConnStr(AGP& project);

// Adds the custom view sTableName over the query sSQL; with bCopyFields each field whose source
// column is a field of a loaded table takes that field's synchronised settings. The failure is
// the refusal or the load's.
LoadResult addCustomView(AGP& project, const std::u16string& sTableName, const std::u16string& sSQL,
                         bool bCopyFields);

// The field's source text "table.column" (each possibly quoted) resolved against the model: when
// both exist, FldSourceTable and FldSourceField take the model's names.
void SetCustomViewFieldSources(AGP& project, AGPField& fld);

// The custom view SourceName becomes the view TargetName of the database, whose columns must be
// the custom view's fields (in any order). True when changed; a refusal changes nothing: false
// when it goes without a word, else the failure with its reason.
Expected<bool> changeCustomViewToView(AGP& project, const std::u16string& SourceName,
                                      const std::u16string& TargetName);

}  // namespace vantorel
