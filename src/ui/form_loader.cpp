// Loading .ui forms by name and filling in their message texts.
#include "ui/form_loader.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QUiLoader>

#include "base/messages.h"
#include "ui/resource_file.h"

namespace rz {
namespace {

// The dynamic property that names one message text for a widget, written in the form as
// "<table>:<number>".
constexpr const char* kMessageProperty = "rzMessage";
// The dynamic property that names the texts of a combo box's or list widget's entries, as
// "<table>:<n1>,<n2>,...".
constexpr const char* kItemsProperty = "rzItems";

void SetWidgetText(QWidget* widget, const QString& text, bool is_root) {
  // Only the loaded form's top widget, and only when it is a window, gets the text as its title; a
  // root embedded as a page falls through to the type checks below.
  if (is_root && widget->isWindow()) {
    widget->setWindowTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setPlaceholderText(text);
  } else {
    // A widget of no listed type gets the text as its window title, which only shows if that
    // widget is a window.
    widget->setWindowTitle(text);
  }
}

// Splits "T:3,5" into table "T" and looks up "T:3" for entry 0 and "T:5" for entry 1; a missing
// colon or an empty table name changes nothing.
void SetItems(QWidget* widget, const QString& reference) {
  const int colon = reference.indexOf(QLatin1Char(':'));
  if (colon <= 0) return;
  const QString table = reference.left(colon);
  const QStringList numbers = reference.mid(colon + 1).split(QLatin1Char(','));
  auto* combo = qobject_cast<QComboBox*>(widget);
  auto* list = qobject_cast<QListWidget*>(widget);
  for (int i = 0; i < numbers.size(); ++i) {
    const QString text =
        MessageReferenceText(table + QLatin1Char(':') + numbers[i].trimmed());
    // No text for this number: the form's own entry text stays.
    if (text.isEmpty()) continue;
    if (combo) {
      // Entries past the form's count are appended rather than replaced.
      if (i < combo->count()) combo->setItemText(i, text);
      else combo->addItem(text);
    } else if (list) {
      if (i < list->count()) list->item(i)->setText(text);
      else list->addItem(text);
    }
  }
}

void ApplyTo(QWidget* widget, bool is_root) {
  // isValid is false when the form never set the property, so unmarked widgets are left alone.
  const QVariant message = widget->property(kMessageProperty);
  if (message.isValid()) {
    const QString text = MessageReferenceText(message.toString());
    if (!text.isEmpty()) SetWidgetText(widget, text, is_root);
  }
  const QVariant items = widget->property(kItemsProperty);
  if (items.isValid()) SetItems(widget, items.toString());
}

}  // namespace

QString MessageReferenceText(const QString& reference) {
  const int colon = reference.indexOf(QLatin1Char(':'));
  // No colon, or nothing before it, is malformed: empty result.
  if (colon <= 0) return {};
  bool ok = false;
  const int number = reference.mid(colon + 1).toInt(&ok);
  // "T:x" fails the number parse and gives an empty result, so the form's text stays.
  if (!ok) return {};
  const auto text = MessageText(reference.left(colon).toStdString(), number);
  if (!text) return {};
  return QString::fromStdString(*text);
}

void ApplyMessageTexts(QWidget* root) {
  if (!root) return;
  ApplyTo(root, true);
  // findChildren searches recursively, so controls nested inside group boxes and pages get their
  // texts too.
  for (QWidget* child : root->findChildren<QWidget*>()) ApplyTo(child, false);
}

QWidget* LoadForm(const std::string& name, QWidget* parent) {
  // Find searches the most recently opened resource file first, so a later file's form overrides
  // an earlier one's.
  const QString path =
      ResourceFile::Find(QStringLiteral("forms/%1.ui").arg(QString::fromStdString(name)));
  if (path.isEmpty()) return nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  QUiLoader loader;
  QWidget* form = loader.load(&file, parent);
  if (!form) return nullptr;
  // Texts are filled in before the form is returned, so callers never show the form's own texts
  // when the tables hold others.
  ApplyMessageTexts(form);
  return form;
}

}  // namespace rz
