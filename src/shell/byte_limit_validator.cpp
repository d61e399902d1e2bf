// The validator that limits a line edit by the UTF-8 bytes of its text.
#include "shell/byte_limit_validator.h"

#include <QLineEdit>

namespace rz {

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
  return static_cast<size_t>(input.toUtf8().size()) <= max_bytes_ ? Acceptable
                                                                   : Invalid;
}

void LimitStoredBytes(QLineEdit* field, size_t max_bytes) {
  if (field) field->setValidator(new ByteLimitValidator(max_bytes, field));
}

}  // namespace rz
