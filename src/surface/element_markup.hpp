#pragma once
// The Load members of the menu entries and the control file's objects take one element as its
// markup text.
#include "platform/automation/variant.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel::surface {

// The element the markup stands for, read into `doc`; an empty node for a value that is no text
// and for markup that does not parse.
inline xml::Node elementOfMarkup(xml::Document& doc, const Variant& markup,
                                 xml::ReadMode mode = xml::ReadMode::ExactWithProlog) {
  if (!markup.isString()) return {};
  return xml::parseElementMarkup(doc, markup.stringValue(), mode);
}

}  // namespace vantorel::surface
