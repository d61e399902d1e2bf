// A line-edit validator that limits a text by the bytes it takes when stored.
#pragma once

#include <QValidator>

#include <cstddef>

class QLineEdit;

namespace rz {

// Refuses any input whose UTF-8 form is longer than the field that stores
// it, so that what the user typed is what is kept, whole characters only.
// A length limit in characters is not enough: "é" takes two bytes.
class ByteLimitValidator : public QValidator {
 public:
  ByteLimitValidator(size_t max_bytes, QObject* parent)
      : QValidator(parent), max_bytes_(max_bytes) {}
  State validate(QString& input, int& position) const override;

 private:
  size_t max_bytes_;
};

// Installs a ByteLimitValidator of `max_bytes` on `field` (which owns it).
void LimitStoredBytes(QLineEdit* field, size_t max_bytes);

}  // namespace rz
