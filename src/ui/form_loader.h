// Windows, dialogs, notebooks and menus loaded by name from the open
// resource files, with their texts taken from the message tables.
//
// The one convention for message texts in forms: a widget of a .ui form may
// carry the dynamic string property
//   rzMessage = "ZDUCMessages:402"
// whose text replaces, when the form opens, the widget's text (label,
// button, check box, group box title, line edit placeholder) or, on the
// form's top widget, its window title; and
//   rzItems = "ZDUCMessages:348,349,350"
// whose texts replace the entries of a combo box or list widget in order.
// When the table is not open or lacks a number the text written in the form
// stays, so every form reads sensibly in English on its own.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

namespace rz {

// Loads forms/<name>.ui from the most recently opened resource file that
// holds it and applies the message texts. nullptr when no open file holds
// the form or the form cannot be read.
QWidget* LoadForm(const std::string& name, QWidget* parent = nullptr);

// Applies the rzMessage / rzItems properties of `root` and its children.
void ApplyMessageTexts(QWidget* root);

// "CPUCMessages:102" -> the text, or nullopt-like empty QString when the
// reference is malformed, the table is not open or the number has no text.
QString MessageReferenceText(const QString& reference);

}  // namespace rz
