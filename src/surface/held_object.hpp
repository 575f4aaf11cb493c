#pragma once
// Members that hand a script an object another object holds: the C++ accessor gives a
// reference, the script gets the same object with a count of its own on it.
//
//   .get<&heldObject<&AGPTable::charts>>(u"Charts")
#include "platform/automation/ref.hpp"

namespace vantorel::surface {

namespace held_detail {

template <class F>
struct Accessor;
template <class T, class R>
struct Accessor<R& (T::*)()> {
  using Owner = T;
  using Held = R;
};
template <class T, class R>
struct Accessor<R& (T::*)() const> : Accessor<R& (T::*)()> {};
template <class T, class R>
struct Accessor<R& (T::*)() noexcept> : Accessor<R& (T::*)()> {};
template <class T, class R>
struct Accessor<R& (T::*)() const noexcept> : Accessor<R& (T::*)()> {};

}  // namespace held_detail

template <auto Get>
Ref<typename held_detail::Accessor<decltype(Get)>::Held> heldObject(
    typename held_detail::Accessor<decltype(Get)>::Owner& owner) {
  return Ref<typename held_detail::Accessor<decltype(Get)>::Held>(&(owner.*Get)());
}

}  // namespace vantorel::surface
