/*
 * Builds the objects that a page's Server.CreateObject can get: an XML document with XPath
 * selection, and a GUID generator. createServerComponent matches the ProgID without regard to case
 * and returns a new object for each call, or null for any other name. A DomDocument parses a file
 * into a shared document, and each node and node list it hands out holds that shared pointer, so
 * they stay usable after the script reloads or drops the document. Each class describes the
 * members script may call in a ClassInfo built once, which maps the script's names to the C++
 * methods.
 */
#include "site/host/server_components.hpp"

#include <memory>
#include <random>

#include "platform/automation/bind.hpp"
#include "platform/automation/enumerator.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel::test::asp {

namespace {

// Nodes keep the document alive: a node list may outlive the script's document variable.
using SharedDocument = std::shared_ptr<xml::Document>;

class DomNodeList;

// A node as script sees it: attribute lookup, its name, its text and XPath selection relative to
// the node.
class DomNode final : public Object {
 public:
  DomNode(SharedDocument doc, xml::Node node) : doc_(std::move(doc)), node_(node) {}
  const ClassInfo& classInfo() const noexcept override;
  // An absent attribute gives Null, not an empty string, so script can tell a missing attribute
  // from an empty one with IsNull.
  Variant getAttribute(const std::u16string& name) const {
    const xml::Attribute a = node_.attribute(toUtf8(name).c_str());
    if (!a) return Variant::null();
    return Variant(fromUtf8(a.value()));
  }
  std::u16string nodeName() const { return fromUtf8(node_.name()); }
  // child_value is the text of the node's first text child only, so nested or mixed content is not
  // joined.
  std::u16string text() const { return fromUtf8(node_.child_value()); }
  Variant selectNodes(const std::u16string& path) const;
  Variant selectSingleNode(const std::u16string& path) const;

 private:
  SharedDocument doc_;
  xml::Node node_;
};

class DomNodeList final : public Object {
 public:
  explicit DomNodeList(std::vector<Variant> nodes) : nodes_(std::move(nodes)) {}
  const ClassInfo& classInfo() const noexcept override;
  std::int32_t length() const { return static_cast<std::int32_t>(nodes_.size()); }
  // Out-of-range indexes, negative ones included, give Nothing instead of an error: with three
  // nodes, item(3) and item(-1) are both Nothing.
  Variant item(std::int32_t i) const {
    if (i < 0 || i >= length()) return Variant::nothing();
    return nodes_[static_cast<std::size_t>(i)];
  }
  // For Each walks an array made from the nodes when the loop asks for its enumerator.
  Ref<Enumerator> newEnum() override {
    auto array = SafeArray::fromValues(nodes_);
    return makeArrayEnumerator(Variant(array));
  }

 private:
  std::vector<Variant> nodes_;
};

// Serves nodes and documents alike: runs the XPath from the given node and wraps each hit as a
// DomNode sharing doc. With single it returns the first hit that is a node, or Nothing; otherwise
// a list, possibly empty. Hits without a node, such as attribute results, are skipped, so an
// expression ending in an attribute gives an empty list. A malformed expression raises the
// VBScript invalid procedure call error.
Variant select(const SharedDocument& doc, const xml::Node& from, const std::u16string& path,
               bool single) {
  try {
    const pugi::xpath_node_set found = from.select_nodes(toUtf8(path).c_str());
    std::vector<Variant> nodes;
    for (const pugi::xpath_node& n : found) {
      if (n.node()) nodes.emplace_back(makeRef<DomNode>(doc, n.node()));
      // Inside the loop, so a single search stops at the first kept node instead of wrapping every
      // hit.
      if (single && !nodes.empty()) return nodes.front();
    }
    if (single) return Variant::nothing();
    return Variant(makeRef<DomNodeList>(std::move(nodes)));
  } catch (const pugi::xpath_exception&) {
    raiseVbError(vberr::kInvalidProcedureCall);
  }
}

Variant DomNode::selectNodes(const std::u16string& path) const {
  return select(doc_, node_, path, false);
}
Variant DomNode::selectSingleNode(const std::u16string& path) const {
  return select(doc_, node_, path, true);
}

const ClassInfo& DomNode::classInfo() const noexcept {
  static const ClassInfo info(u"IXMLDOMElement", [](ClassInfo& c) {
    ClassBuilder<DomNode>(c)
        .method<&DomNode::getAttribute>(u"getAttribute")
        .get<&DomNode::nodeName>(u"nodeName")
        .get<&DomNode::text>(u"text")
        .method<&DomNode::selectNodes>(u"selectNodes")
        .method<&DomNode::selectSingleNode>(u"selectSingleNode");
  });
  return info;
}

const ClassInfo& DomNodeList::classInfo() const noexcept {
  // Making item the default member lets script write list(0) for list.item(0).
  static const ClassInfo info(u"IXMLDOMNodeList", [](ClassInfo& c) {
    ClassBuilder<DomNodeList>(c)
        .get<&DomNodeList::length>(u"length")
        .get<&DomNodeList::item>(u"item")
        .defaultMember(u"item")
        .enumerator<&DomNodeList::newEnum>();
  });
  return info;
}

// The document object: load parses a file, then documentElement and the selections read from it.
class DomDocument final : public Object {
 public:
  const ClassInfo& classInfo() const noexcept override;
  bool async() const { return async_; }
  // The flag is only stored and read back; load always parses before it returns.
  void setAsync(bool v) { async_ = v; }
  // Every option is accepted and ignored, so pages that call it still run.
  void setProperty(const std::u16string&, const Variant&) {}
  // Each load starts a fresh document, so nodes from an earlier load keep their own. A read or
  // parse failure returns false and leaves documentElement giving Nothing.
  bool load(const std::u16string& path) {
    doc_ = std::make_shared<xml::Document>();
    loaded_ = xml::parseFile(*doc_, path, xml::ReadMode::Exact).ok();
    return loaded_;
  }
  Variant documentElement() const {
    if (!loaded_) return Variant::nothing();
    return Variant(makeRef<DomNode>(doc_, doc_->document_element()));
  }
  Variant selectNodes(const std::u16string& path) const {
    return select(doc_, *doc_, path, false);
  }
  Variant selectSingleNode(const std::u16string& path) const {
    return select(doc_, *doc_, path, true);
  }

 private:
  // Starts as an empty document, so selectNodes before any load finds nothing instead of
  // dereferencing null.
  SharedDocument doc_ = std::make_shared<xml::Document>();
  bool async_ = true;
  bool loaded_ = false;
};

const ClassInfo& DomDocument::classInfo() const noexcept {
  static const ClassInfo info(u"DOMDocument", [](ClassInfo& c) {
    ClassBuilder<DomDocument>(c)
        .prop<&DomDocument::async, &DomDocument::setAsync>(u"async")
        .method<&DomDocument::setProperty>(u"setProperty")
        .method<&DomDocument::load>(u"load")
        .get<&DomDocument::documentElement>(u"documentElement")
        .method<&DomDocument::selectNodes>(u"selectNodes")
        .method<&DomDocument::selectSingleNode>(u"selectSingleNode");
  });
  return info;
}

// Answers the Guid property with a new random value on each read.
class TypeLib final : public Object {
 public:
  const ClassInfo& classInfo() const noexcept override;
  // "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" from the system's random source.
  std::u16string guid() const {
    static std::random_device random;
    static const char* hex = "0123456789ABCDEF";
    std::string s = "{";
    // i runs from 0 to 31 and a dash goes in before digits 8, 12, 16 and 20, so the digits form
    // groups of 8-4-4-4-12 and the string is 38 characters with its braces.
    for (int i = 0; i < 32; ++i) {
      if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
      // Each digit is the low four bits of one draw from the random source.
      s += hex[random() & 15];
    }
    s += "}";
    return fromUtf8(s);
  }
};

const ClassInfo& TypeLib::classInfo() const noexcept {
  static const ClassInfo info(u"TypeLib", [](ClassInfo& c) {
    ClassBuilder<TypeLib>(c).get<&TypeLib::guid>(u"Guid");
  });
  return info;
}

}  // namespace

// The three XML names all give the same kind of document; any other ProgID returns null.
Ref<Object> createServerComponent(std::u16string_view progId) {
  const NoCaseEqual same;
  if (same(progId, u"MSXML2.DOMDocument") || same(progId, u"MSXML2.DOMDocument.6.0") ||
      same(progId, u"Microsoft.XMLDOM")) {
    return makeRef<DomDocument>();
  }
  if (same(progId, u"Scriptlet.TypeLib")) return makeRef<TypeLib>();
  return nullptr;
}

}  // namespace vantorel::test::asp
