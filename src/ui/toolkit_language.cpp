// Installing Qt's translations from i18n.znc.
#include "ui/toolkit_language.h"

#include <QCoreApplication>
#include <QTranslator>

#include "ui/resource_file.h"

namespace rz {

ToolkitLanguage::ToolkitLanguage() = default;
ToolkitLanguage::~ToolkitLanguage() = default;

ToolkitLanguage& ToolkitLanguage::Instance() {
  // Created on the first call and kept until program exit.
  static ToolkitLanguage language;
  return language;
}

bool ToolkitLanguage::Open() {
  // A second Open replaces, and so unmaps, the file held before.
  file_ = ResourceFile::Open("i18n.znc", false);
  return file_ != nullptr;
}

void ToolkitLanguage::Close() {
  // The translator is removed from the application before it is deleted, so the application holds
  // no pointer to a destroyed translator.
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  file_.reset();
}

bool ToolkitLanguage::SetLanguage(const std::string& code) {
  // The code is recorded even when no translation can be loaded.
  code_ = code;
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  if (code == "en") return true;  // Qt's own texts are English
  if (!file_) return false;
  auto translator = std::make_unique<QTranslator>();
  // For code "de" this is ":/znc/<n>/i18n/qtbase_de.qm" in i18n.znc.
  const QString path = file_->Resolve(
      QStringLiteral("i18n/qtbase_%1.qm").arg(QString::fromStdString(code)));
  // A failed load leaves no translator installed, so Qt's texts stay English.
  if (!translator->load(path)) return false;
  QCoreApplication::installTranslator(translator.get());
  // Kept here so it outlives its installation.
  translator_ = std::move(translator);
  return true;
}

}  // namespace rz
