// What an editor's rules say about one control: its shown value, the entries
// it offers, whether it is enabled and shown, its range and hint. Rule
// classes build these without Qt; one generic binder puts them on a form.
#pragma once

#include <string>
#include <vector>

namespace rz {

enum class FieldKind {
  kText,    // free text (a tag, a user unit): `text`
  kNumber,  // a real or integer shown as `text`, checked against `range`
  kChoice,  // one of `items` (combo box, or radio buttons named `option_ids`): `index`
  kCheck,   // a check box: `index` 0 or 1
  kLabel,   // a text the rules compute (a caption, a unit label): `text`
};

struct EditorField {
  std::string id;  // the control's identifier on the form, "E_OUT_RDT"
  FieldKind kind = FieldKind::kText;
  std::string text;
  int index = -1;
  std::vector<std::string> items;       // the entries offered by a choice
  std::vector<std::string> option_ids;  // radio buttons standing for the entries, in order
  bool enabled = true;
  bool visible = true;
  bool read_only = false;  // shown, but the user cannot change it
  std::string range;       // "0.0..1000.00"; empty when the field has none
  std::string hint;        // tool tip; empty for none
  int max_length = 0;      // characters a text takes; 0 for no limit
};

using FieldList = std::vector<EditorField>;

// A change the user made to one control, as the binder reports it.
struct FieldChange {
  std::string id;
  std::string text;  // for text and number fields
  int index = -1;    // for choices and check boxes
};

// Builders that keep rule code short.
inline EditorField TextField(std::string id, std::string text, bool enabled = true) {
  EditorField f;
  f.id = std::move(id);
  f.kind = FieldKind::kText;
  f.text = std::move(text);
  f.enabled = enabled;
  return f;
}

inline EditorField NumberField(std::string id, std::string text, std::string range,
                               bool enabled = true) {
  EditorField f;
  f.id = std::move(id);
  f.kind = FieldKind::kNumber;
  f.text = std::move(text);
  f.range = std::move(range);
  f.enabled = enabled;
  return f;
}

inline EditorField ChoiceField(std::string id, std::vector<std::string> items, int index,
                               bool enabled = true) {
  EditorField f;
  f.id = std::move(id);
  f.kind = FieldKind::kChoice;
  f.items = std::move(items);
  f.index = index;
  f.enabled = enabled;
  return f;
}

inline EditorField CheckField(std::string id, bool checked, bool enabled = true) {
  EditorField f;
  f.id = std::move(id);
  f.kind = FieldKind::kCheck;
  f.index = checked ? 1 : 0;
  f.enabled = enabled;
  return f;
}

inline EditorField LabelField(std::string id, std::string text, bool visible = true) {
  EditorField f;
  f.id = std::move(id);
  f.kind = FieldKind::kLabel;
  f.text = std::move(text);
  f.visible = visible;
  return f;
}

// The field `id` of `fields`, or nullptr.
inline const EditorField* FindField(const FieldList& fields, const std::string& id) {
  for (const EditorField& f : fields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

}  // namespace rz
