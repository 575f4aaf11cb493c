/*
 * Exercises the automation binder through Sample, whose classInfo uses ClassBuilder to register a
 * read-only property, two read-write properties, three methods, a default member and an
 * enumerator. Calls are made by name or by DispId through invokeByName, invoke, get, let and call.
 * Arguments travel as Variant pointers in CallArgs, so by-reference parameters can write back into
 * the caller's Variant. Further tests cover ClassFactory creation by name, terminate running on
 * the last release, and SafeArray bounds checks, preserving resize and copy-on-write sharing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/safe_array.hpp"
#include "support/raised_error.hpp"

namespace vantorel {
namespace {

// A small class that uses every kind of member the binder offers.
class Sample : public Object {
 public:
  // A null log turns off the terminate record; when set, the vector is not owned and must outlive
  // the object.
  explicit Sample(std::vector<std::u16string>* log = nullptr) : log_(log) {}

  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  std::u16string name() const { return name_; }
  void setName(const std::u16string& n) { name_ = n; }
  // Item is 1-based, so index 1 reads items_[0]. items_.at checks the range, so 0 or an index past
  // Count throws instead of reading outside the vector.
  Variant item(std::int32_t index) const { return items_.at(static_cast<std::size_t>(index - 1)); }
  void setItem(std::int32_t index, const Variant& v) {
    items_.at(static_cast<std::size_t>(index - 1)) = v;
  }
  // An absent times adds one copy. Zero or a negative count adds none but still returns true.
  bool add(const Variant& v, std::optional<std::int32_t> times) {
    for (std::int32_t i = 0; i < times.value_or(1); ++i) items_.push_back(v);
    return true;
  }
  // inOut is a reference, so the binder must pass the caller's own Variant for the doubled value
  // to come back. toLong converts whatever the Variant holds before doubling.
  void doubleIt(Variant& inOut) { inOut = Variant(toLong(inOut) * 2); }
  // Assigns the variable its text came from before it reads the text.
  std::u16string replaceThenRead(const std::u16string& text, Variant& source) {
    // Tests pass one Variant for both arguments, so this assignment overwrites the Variant that
    // text was read from.
    source = Variant(u"replaced");
    return text;
  }
  Ref<Enumerator> newEnum() override {
    // Builds the enumerator over an array made from items_ as they are at the moment of the call.
    return makeArrayEnumerator(Variant(SafeArray::fromValues(items_)));
  }

  const ClassInfo& classInfo() const noexcept override {
    // Built once, on the first call. Its names are what memberId matches without regard to case,
    // and defaultMember makes Item the member reached through kDispIdValue.
    static const ClassInfo info(u"Sample", [](ClassInfo& c) {
      ClassBuilder<Sample>(c)
          .get<&Sample::count>(u"Count")
          .prop<&Sample::name, &Sample::setName>(u"Name")
          .prop<&Sample::item, &Sample::setItem>(u"Item")
          .method<&Sample::add>(u"Add")
          .method<&Sample::doubleIt>(u"DoubleIt")
          .method<&Sample::replaceThenRead>(u"ReplaceThenRead")
          .defaultMember(u"Item")
          .enumerator<&Sample::newEnum>();
    });
    return info;
  }

 protected:
  void terminate() noexcept override {
    // Logs the name as it is at release time; the release test sets it to "a" beforehand.
    if (log_) log_->push_back(u"terminate " + name_);
  }

 private:
  std::vector<std::u16string>* log_;
  std::u16string name_;
  std::vector<Variant> items_;
};

// Keeps the arguments alive by value for the whole call and hands pointers to them to
// invokeByName. args is never resized after the pointers are taken, so they stay valid.
Variant invoke(Object& o, std::u16string_view name, std::uint8_t flags, std::vector<Variant> args) {
  std::vector<Variant*> p;
  for (Variant& v : args) p.push_back(&v);
  return invokeByName(o, name, flags, CallArgs(p));
}

// Both argument slots point at v, so the method replaces v while the text argument is still in
// use. The text it returns must still be the original, and v must hold the new value afterwards.
TEST(Dispatch, TextArgumentStaysWholeWhenTheCallAssignsItsVariable) {
  auto s = makeRef<Sample>();
  const std::u16string text = u"a text long enough to be kept on the heap";
  Variant v(text);
  std::vector<Variant*> args{&v, &v};
  EXPECT_EQ(toString(invokeByName(*s, u"ReplaceThenRead", kInvokeMethod, CallArgs(args))), text);
  EXPECT_EQ(toString(v), u"replaced");
  // A number argument is turned into the text "42" before the same call replaces its Variant.
  Variant number(std::int32_t{42});
  std::vector<Variant*> numberArgs{&number, &number};
  EXPECT_EQ(toString(invokeByName(*s, u"ReplaceThenRead", kInvokeMethod, CallArgs(numberArgs))),
            u"42");
}

// Any casing of a member name yields the same id, and an unknown name yields kDispIdUnknown
// instead of raising.
TEST(Dispatch, NamesResolveWithoutRegardToCaseToStableIds) {
  auto s = makeRef<Sample>();
  DispId id = s->memberId(u"count");
  EXPECT_NE(id, kDispIdUnknown);
  EXPECT_EQ(id, s->memberId(u"COUNT"));
  EXPECT_EQ(s->memberId(u"NoSuchMember"), kDispIdUnknown);
  EXPECT_EQ(s->typeName(), u"Sample");
}

TEST(Dispatch, PropertiesMethodsAndDefaultMember) {
  auto s = makeRef<Sample>();
  // The lower-case name still reaches the Name setter.
  s->let(u"name", Variant(u"first"));
  EXPECT_EQ(toString(s->get(u"Name")), u"first");

  EXPECT_TRUE(toBool(s->call(u"Add", {Variant(u"a")})));
  // The optional second argument repeats the item.
  s->call(u"Add", {Variant(7), Variant(std::int16_t{2})});
  // One copy from the first Add plus two from the repeated one gives 3.
  EXPECT_EQ(toLong(s->get(u"Count")), 3);

  // Default member with an index argument, read and written.
  Variant one(1);
  Variant* args[] = {&one};
  // DispId value with get and method flags reaches the default member Item, and index 1 is the
  // first item, "a".
  EXPECT_EQ(toString(s->invoke(kDispIdValue, kInvokeGet | kInvokeMethod, CallArgs(args))), u"a");
  // For an indexed Let the index comes first and the new value last.
  invoke(*s, u"Item", kInvokeLet, {Variant(2), Variant(u"changed")});
  EXPECT_EQ(toString(s->get(u"Item", {Variant(2)})), u"changed");
}

TEST(Dispatch, ByReferenceArgumentWritesBackToTheCallersVariable) {
  auto s = makeRef<Sample>();
  Variant x(21);
  Variant* args[] = {&x};
  invokeByName(*s, u"DoubleIt", kInvokeMethod, CallArgs(args));
  EXPECT_EQ(toLong(x), 42);
}

// Each case's call must raise the listed number, which test::errorOf returns. Add takes at most
// two arguments and needs the first one, Count has only a getter, and "x" cannot fill Add's Int32
// count.
TEST(Dispatch, ErrorsForUnknownMembersAndWrongArgumentCounts) {
  auto s = makeRef<Sample>();
  struct Case {
    const char* what;
    std::int32_t expected;
    std::function<void()> call;
  } cases[] = {
      {"unknown member", 438, [&] { s->get(u"Nope"); }},
      {"too many arguments", 450,
       [&] {
         s->call(u"Add", {Variant(1), Variant(1), Variant(1)});
       }},
      {"missing required argument", 450, [&] { s->call(u"Add"); }},
      {"assignment to read-only property", 450, [&] { s->let(u"Count", Variant(3)); }},
      {"argument of the wrong type", 13,
       [&] {
         s->call(u"Add", {Variant(1), Variant(u"x")});
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(test::errorOf(c.call), c.expected) << c.what;
}

TEST(Dispatch, EnumeratorWalksItemsAndIsReachableByName) {
  auto s = makeRef<Sample>();
  // Adds 1, 2 and 3 as separate items, so the enumerator must yield them in that order.
  for (int i = 1; i <= 3; ++i) s->call(u"Add", {Variant(i)});
  Ref<Enumerator> e = s->newEnum();
  std::vector<std::int32_t> seen;
  for (Variant v; e->next(v);) seen.push_back(toLong(v));
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));

  Variant viaName = s->get(u"_NewEnum");
  ASSERT_TRUE(viaName.isObject());
  auto* e2 = dynamic_cast<Enumerator*>(viaName.objectValue());
  ASSERT_NE(e2, nullptr);
  // Skipping two passes 1 and 2, so the next item is 3 and the enumerator is then exhausted.
  e2->skip(2);
  Variant last;
  EXPECT_TRUE(e2->next(last));
  EXPECT_EQ(toLong(last), 3);
  EXPECT_FALSE(e2->next(last));
}

TEST(Dispatch, LastReleaseRunsTerminateAtOnce) {
  std::vector<std::u16string> log;
  {
    auto s = makeRef<Sample>(&log);
    s->setName(u"a");
    // The Variant takes its own reference, so reset only drops the reference held by s.
    Variant held(s);
    s.reset();
    EXPECT_TRUE(log.empty());  // the Variant still holds it
    // Dropping the last reference runs terminate right away, not at the end of the scope; the size
    // check after the scope shows it runs only once.
    held = Variant();
    EXPECT_EQ(log, std::vector<std::u16string>{u"terminate a"});
  }
  EXPECT_EQ(log.size(), 1u);
}

TEST(ClassFactory, CreatesRegisteredClassesByProgIdWithoutRegardToCase) {
  ClassFactory::instance().registerClass(
      u"Test.Sample", [](CreationContext*) { return Ref<Object>(makeRef<Sample>()); });
  // The name matches without regard to case; an unknown name raises 429.
  Ref<Object> o = ClassFactory::instance().create(u"test.SAMPLE");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->typeName(), u"Sample");
  EXPECT_EQ(test::errorOf([] { ClassFactory::instance().create(u"No.Such"); }), 429);
}

TEST(SafeArray, MultiDimensionalBoundsAndPreservingResize) {
  // Each bound pair is a lower bound and an element count, so {0, 3} spans 0 To 2.
  Ref<SafeArray> a(new SafeArray({{1, 2}, {0, 3}}));  // (1 To 2, 0 To 2)
  std::int32_t idx[] = {2, 1};
  a->at(idx) = Variant(u"x");
  EXPECT_EQ(test::errorOf([&] {
              std::int32_t bad[] = {0, 0};
              // An index of 0 in the first dimension is below its lower bound of 1.
              a->at(bad);
            }),
            9);
  // Growing only the last dimension keeps element (2, 1); changing the first dimension's count
  // raises 9.
  a->resizePreserving({{1, 2}, {0, 5}});
  EXPECT_EQ(toString(a->at(idx)), u"x");
  EXPECT_EQ(test::errorOf([&] { a->resizePreserving({{1, 3}, {0, 5}}); }), 9);

  // Copies share until written.
  Variant v1(a);
  Variant v2 = v1;
  // arrayForWrite gives v2 an array of its own before the write, so v1 still reads "x".
  v2.arrayForWrite().at(idx) = Variant(u"y");
  EXPECT_EQ(toString(v1.arrayValue().at(idx)), u"x");
  EXPECT_EQ(v1.varType(), 8204);
}

}  // namespace
}  // namespace vantorel
