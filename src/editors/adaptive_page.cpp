// The adaptive monitoring page of a processing output.
#include "editors/adaptive_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {

// Handed to RulesPage with the form and the help key; the chart button is wired separately in the
// constructor.
constexpr int kEditableFrom = 2;  // master

// A table without the number gives an empty text; the label keeps a word.
QString Text(int number, const char* fallback) {
  const std::string text = MessageOr(kZducMessages, number, fallback);
  // MessageOr can still hand back an empty string, so the fallback is applied a second time here
  // rather than leaving a blank label.
  return QString::fromStdString(text.empty() ? std::string(fallback) : text);
}

// The object name is the id under which AdaptiveRules::Fields addresses the control, e.g. "ROW1"
// or "E_OPTION".
QLabel* Label(const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  return label;
}

// Keeps the widget's own type, so the result can go straight into addWidget or a typed constructor
// argument.
template <typename T>
T* Named(T* widget, const std::string& name) {
  widget->setObjectName(QString::fromStdString(name));
  return widget;
}

// The page's controls: mode, fixed factor, speed source, chart button and
// the nine band rows. The rules fill in texts, entries and enabling.
QWidget* BuildForm() {
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("AdaptiveWindow"));
  // The trailing stretch keeps the group at the top of the page instead of spreading its rows over
  // the height.
  auto* outer = new QVBoxLayout(form);
  auto* group = Named(new QGroupBox(Text(303, "Adaptive Monitoring")), "G_ADAPTIVE");
  outer->addWidget(group);
  outer->addStretch();
  auto* grid = new QGridLayout(group);
  // Labels span grid columns 0-1 and entries start at column 2; the chart button sits on the speed
  // source row in columns 5-6.
  grid->addWidget(Label("P_OPTION", Text(594, "Adaptive Monitoring")), 0, 0, 1, 2);
  grid->addWidget(Named(new QComboBox, "E_OPTION"), 0, 2, 1, 3);
  grid->addWidget(Label("P_FIXED_FACTOR", Text(597, "Factor")), 1, 0, 1, 2);
  grid->addWidget(Named(new QLineEdit, "E_FIXED_FACTOR"), 1, 2);
  grid->addWidget(Label("P_SPEED_SOURCE", Text(598, "Speed Source")), 2, 0, 1, 2);
  grid->addWidget(Named(new QComboBox, "E_SPEED_SOURCE"), 2, 2, 1, 3);
  grid->addWidget(Named(new QPushButton(Text(602, "Chart...")), "B_CHART"), 2, 5, 1, 2);
  // Each header's column matches the band rows below: From over 1, To over 3, Unit over the
  // TO_UNIT column 4, factor over 5, the checkbox over 6; FROM_UNIT in column 2 has no header.
  const struct {
    const char* name;
    int message;
    const char* fallback;
    int column;
  } headers[] = {{"P_BAND", 599, "Band", 0}, {"P_FROM", 600, "From", 1},
                 {"P_TO", 240, "To", 3},     {"P_UNIT", 241, "Unit", 4},
                 {"P_FACTOR", 601, "Factor", 5}, {"P_ACTIVE", 643, "Active", 6}};
  for (const auto& h : headers) grid->addWidget(Label(h.name, Text(h.message, h.fallback)), 3, h.column);
  for (int row = 1; row <= kAdaptiveRows; ++row) {
    const int line = 3 + row;
    grid->addWidget(Named(new QLabel, fmt::format("ROW{}", row)), line, 0);
    grid->addWidget(Named(new QLineEdit, fmt::format("FROM{}", row)), line, 1);
    grid->addWidget(Named(new QLabel, fmt::format("FROM_UNIT{}", row)), line, 2);
    grid->addWidget(Named(new QLineEdit, fmt::format("TO{}", row)), line, 3);
    grid->addWidget(Named(new QLabel, fmt::format("TO_UNIT{}", row)), line, 4);
    grid->addWidget(Named(new QLineEdit, fmt::format("AM{}", row)), line, 5);
    // Its checked state is band.active in AdaptiveRules: index 1 switches the band on.
    grid->addWidget(Named(new QCheckBox, fmt::format("DISABLE{}", row)), line, 6);
  }
  return form;
}

}  // namespace

// rules_ stays empty until Reload, so Fields returns an empty list before the page is first shown.
AdaptivePage::AdaptivePage(CardConfig& config, int function, int output, bool dual)
    : RulesPage(BuildForm(), kEditableFrom, "HELP_ADAPTIVE"),
      config_(config),
      function_(function),
      output_(output),
      dual_(dual) {
  // The chart only shows; it stays open to every privilege level.
  auto* button = Widget()->findChild<QPushButton*>(QStringLiteral("B_CHART"));
  // Widget() is the connection's context, so the connection ends when the page's widget is
  // destroyed.
  QObject::connect(button, &QPushButton::clicked, Widget(), [this] { OpenChart(); });
}

// chart_ is a QPointer: if the window was destroyed elsewhere it reads null and the delete does
// nothing.
AdaptivePage::~AdaptivePage() { delete chart_; }

void AdaptivePage::Reload() {
  // Builds fresh rules from the configuration, dropping any entries not yet stored.
  rules_ = std::make_unique<AdaptiveRules>(config_, function_, output_, dual_);
  Show();
  Redraw();
}

bool AdaptivePage::Store() {
  if (!rules_) return true;  // never shown: nothing was changed
  // Pending widget edits reach the rules through Change before the check and write.
  Binder().Flush();
  const bool stored = rules_->Store();
  // Shown even on failure, since a refused store may have lowered factors in the fields; the chart
  // follows only a successful store.
  Show();
  if (stored) Redraw();
  return stored;
}

AdaptiveDisplay* AdaptivePage::OpenChart() {
  // A chart opened before the page was shown still gets rules to draw.
  if (!rules_) Reload();
  if (!chart_) chart_ = new AdaptiveDisplay;
  Redraw();
  chart_->show();
  chart_->raise();
  return chart_;
}

void AdaptivePage::Redraw() {
  // Does nothing until both the chart window and the rules exist.
  if (chart_ && rules_) chart_->Draw(rules_->Chart(), rules_->SpeedUnit());
}

}  // namespace rz
