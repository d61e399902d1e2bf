// Controls found by identifier (their objectName) inside a loaded window.
#pragma once

#include <QWidget>

#include <source_location>

#include "ui/assertion.h"

namespace rz {

// The control `id` of type T below `root`. A required control that is
// missing is an internal fault: the assertion window names the caller's
// file and line, and nullptr comes back only if the program goes on (tests).
template <typename T>
T* FindControl(QWidget* root, const char* id,
               std::source_location where = std::source_location::current()) {
  T* control = nullptr;
  if (root) {
    if (root->objectName() == QLatin1String(id)) control = qobject_cast<T*>(root);
    if (!control) control = root->findChild<T*>(QLatin1String(id));
  }
  if (!control) AssertionFailure(where.file_name(), static_cast<int>(where.line()));
  return control;
}

// The same for a control a window may lack: no assertion, nullptr.
template <typename T>
T* FindOptionalControl(QWidget* root, const char* id) {
  if (!root) return nullptr;
  return root->findChild<T*>(QLatin1String(id));
}

}  // namespace rz
