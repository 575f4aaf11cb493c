// The script members of the master/detail links between tables and of the advanced filter.
#include <string>

#include "platform/automation/bind.hpp"
#include "project/advanced_filter.hpp"
#include "project/master_detail.hpp"
#include "project/master_details.hpp"
#include "surface/install_table.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// Scripts get the results of these two as Variants holding a Boolean.
Variant addRelation(AGPMasterDetail& link, const std::u16string& masterField,
                    const std::u16string& detailField) {
  // The relation pair goes to the model unchanged; the model decides whether it was added, and its
  // answer reaches the script only through this Variant.
  return Variant(link.addRelation(masterField, detailField));
}
Variant deleteRelation(AGPMasterDetail& link, const std::u16string& masterField,
                       const std::u16string& detailField) {
  // The same two field names pick the pair to remove, and the model's answer comes back wrapped in
  // the same way.
  return Variant(link.deleteRelation(masterField, detailField));
}

}  // namespace

// Registers three script classes under the names scripts see. Because this is noexcept, an
// exception thrown while installing ends the program instead of reaching the caller.
void installLinkTables() noexcept {
  installTable<AGPMasterDetail>(u"AGPMasterDetail", [](ClassInfo& c) {
    using T = AGPMasterDetail;
    // AddRelation and DeleteRelation go through the wrappers above rather than the members, so
    // their results reach scripts as Variants.
    ClassBuilder<T>(c)
        .prop<&T::seq, &T::setSeq>(u"Seq")
        .prop<&T::masterTable, &T::setMasterTable>(u"MasterTable")
        .prop<&T::detailTable, &T::setDetailTable>(u"DetailTable")
        .get<&T::fieldCount>(u"FieldCount")
        .prop<&T::currentField, &T::setCurrentField>(u"CurrentField")
        .prop<&T::currentMasterField, &T::setCurrentMasterField>(u"CurrentMasterField")
        .prop<&T::currentDetailField, &T::setCurrentDetailField>(u"CurrentDetailField")
        .method<&addRelation>(u"AddRelation")
        .method<&deleteRelation>(u"DeleteRelation")
        .method<&T::masterField>(u"MasterField")
        .method<&T::detailField>(u"DetailField");
  });
  // The script name Delete is bound to remove here, so a search for one name will not find the
  // other.
  installTable<AGPMasterDetails>(u"AGPMasterDetails", [](ClassInfo& c) {
    using T = AGPMasterDetails;
    // NewEnum_md is a named method and is also registered as the enumerator, so both uses run the
    // same member.
    ClassBuilder<T>(c)
        .get<&T::curMasterTable>(u"curMasterTable")
        .get<&T::curDetailTable>(u"curDetailTable")
        .get<&T::curSeq>(u"curSeq")
        .method<&T::add>(u"Add")
        .method<&T::count>(u"Count")
        .method<&T::remove>(u"Delete")
        .method<&T::masterDetailExist>(u"MasterDetailExist")
        .method<&T::item>(u"Item")
        .method<&T::seq>(u"Seq")
        .method<&T::newEnum>(u"NewEnum_md")
        .enumerator<&T::newEnum>();
  });
  // The advanced filter has one property, GroupCount, and it has no setter; everything else is a
  // method.
  installTable<AGPFilter>(u"AGPFilter", [](ClassInfo& c) {
    using T = AGPFilter;
    ClassBuilder<T>(c)
        .get<&T::groupCount>(u"GroupCount")
        .method<&T::groupName>(u"GroupName")
        .method<&T::optionCount>(u"OptionCount")
        .method<&T::optionName>(u"OptionName")
        .method<&T::expression>(u"Expression")
        .method<&T::load>(u"Load");
  });
}

}  // namespace vantorel::surface
