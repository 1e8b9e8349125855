#pragma once
// The look of the windows a module makes: the themed common controls that its own manifest names.
// A program's manifest (resource 1) holds for its whole process. A library's (resource 2) holds
// only while its activation context is active on the thread, whatever manifest the host program
// has or lacks; so the layer makes every window of its own inside this scope, and leaves code
// it calls out to (a wrapped plugin's dialogs) to the host's look.
#include <cstdint>

namespace brisvane::forms {

class ManifestScope {
 public:
  ManifestScope();
  ~ManifestScope();
  ManifestScope(const ManifestScope&) = delete;
  ManifestScope& operator=(const ManifestScope&) = delete;

 private:
  std::uintptr_t cookie_ = 0;
  bool active_ = false;
};

}  // namespace brisvane::forms
