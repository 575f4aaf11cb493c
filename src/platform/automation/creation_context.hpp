#pragma once
// What the objects a script creates belong to. The script engine carries it without knowing
// what it is: the host that makes an engine hands it one, and CreateObject passes it on to the
// constructor of the class it makes.
#include <cstddef>

namespace vantorel {

class CreationContext {
 public:
  CreationContext() = default;
  CreationContext(const CreationContext&) = delete;
  CreationContext& operator=(const CreationContext&) = delete;

  void addRef() noexcept { ++refs_; }
  void release() noexcept {
    if (--refs_ == 0) delete this;
  }

 protected:
  virtual ~CreationContext() = default;

 private:
  std::size_t refs_ = 0;
};

}  // namespace vantorel
