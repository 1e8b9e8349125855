#pragma once
// Everything a form owns has a component name, the one its form layout gives it; handlers get
// the component that raised the event.
#include <functional>
#include <string>

namespace brisvane::forms {

class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

using EventHandler = std::function<void(Component& sender)>;

// A window handle without the Windows headers, so form units stay free of them.
using WindowHandle = void*;

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

}  // namespace brisvane::forms
