// The part every rule-bound output page shares: a form, a binder that puts
// the rules' fields on it and hands changes back, the privilege threshold
// and the help context under F1.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "base/editor_field.h"
#include "editors/editor_page.h"
#include "ui/field_binder.h"

namespace rz {

class RulesPage : public EditorPage {
 public:
  ~RulesPage() override;
  QWidget* Widget() const override { return form_; }
  void ApplyLevel(int level) override;

 protected:
  // `form` may be nullptr (the resource file lacks it): the page then
  // shows an empty widget rather than leave the notebook without a tab.
  RulesPage(QWidget* form, int editable_from, const std::string& help_context);
  // Rule hooks of the page.
  virtual FieldList Fields() const = 0;
  virtual void Change(const FieldChange& change) = 0;
  // Puts the rules' fields on the form again.
  void Show();
  FieldBinder& Binder() { return *binder_; }

 private:
  QPointer<QWidget> form_;
  FieldBinder* binder_;  // a child of the form
  int editable_from_;
};

}  // namespace rz
