// The splash window: bitmap, language list, Begin and Help.
#include "shell/splash_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/language_table.h"
#include "shell/program_identity.h"
#include "shell/shell_application.h"
#include "shell/startup_rules.h"
#include "ui/help_system.h"
#include "ui/toolkit_language.h"

namespace rz {
namespace {

// The bitmap Rz300_Ldx1, drawn rather than shipped as bytes.
QPixmap Rz300Ldx1Bitmap() {
  // Every coordinate below, including the trace's baseline of 88 and the text rectangles, is laid
  // out for this 420×110 canvas.
  QPixmap pixmap(420, 110);
  QPainter painter(&pixmap);
  QLinearGradient sky(0, 0, 0, pixmap.height());
  sky.setColorAt(0, QColor(0x12, 0x2e, 0x5c));
  sky.setColorAt(1, QColor(0x2f, 0x6f, 0xb3));
  // The gradient covers the whole rectangle, so none of the pixmap's uninitialised contents shows
  // through.
  painter.fillRect(pixmap.rect(), sky);
  painter.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 3));
  // A vibration trace across the lower part.
  QPolygonF trace;
  // There is a point every 6 pixels, and the last one is at x = 420. The sign alternates with x/6,
  // and the amplitude is 7·((x/30)%3+1)/3. So x=0 gives 88+2.33, x=6 gives 88−2.33, x=30 gives
  // 88−4.67, and x=60 gives 88+7.
  for (int x = 0; x <= pixmap.width(); x += 6)
    trace << QPointF(x, 88 + ((x / 6) % 2 ? -7 : 7) * ((x / 30) % 3 + 1) / 3.0);
  painter.drawPolyline(trace);
  painter.setPen(Qt::white);
  QFont title = painter.font();
  title.setPointSize(26);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(16, 8, 400, 48), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("RZ 300"));
  // This starts from the bold 26-point title font, so bold has to be switched off explicitly.
  QFont product = painter.font();
  product.setPointSize(12);
  product.setBold(false);
  painter.setFont(product);
  // The line reads the short product name, two spaces, then the version text.
  painter.drawText(QRect(18, 50, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  %2").arg(QLatin1String(kProductShortName),
                                                QString::fromStdString(VersionText())));
  return pixmap;
}

}  // namespace

SplashWindow::SplashWindow(ShellApplication& shell,
                           const std::vector<std::string>& arguments)
    : QWidget(nullptr, Qt::Window), shell_(shell) {
  setObjectName(QStringLiteral("SplashWindow"));
  // Both Begin's close() and a user's close run closeEvent and then free the window.
  setAttribute(Qt::WA_DeleteOnClose);
  const QString title = QString::fromStdString(SplashTitle());
  setWindowTitle(title);

  auto* layout = new QVBoxLayout(this);
  auto* bitmap = new QLabel(this);
  bitmap->setObjectName(QStringLiteral("Rz300_Ldx1"));
  bitmap->setPixmap(Rz300Ldx1Bitmap());
  layout->addWidget(bitmap);
  auto* caption = new QLabel(title, this);
  caption->setObjectName(QStringLiteral("P_TITLE"));
  caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption);

  list_label_ = new QLabel(this);
  list_label_->setObjectName(QStringLiteral("P_LANGUAGE"));
  layout->addWidget(list_label_);
  languages_ = new QListWidget(this);
  languages_->setObjectName(QStringLiteral("E_LANGUAGE"));
  // Rows go in table order, so a row number is the language index that LanguageAt and
  // ApplyLanguage take.
  for (const Language& language : Languages())
    languages_->addItem(QString::fromLatin1(language.label));
  // The list is sized from row 0's height, for exactly kLanguageCount rows plus 8 pixels. For
  // example, 18-pixel rows and four languages give 80.
  languages_->setMaximumHeight(languages_->sizeHintForRow(0) * kLanguageCount + 8);
  list_label_->setBuddy(languages_);
  layout->addWidget(languages_);

  auto* tool_bar = new QWidget(this);
  tool_bar->setObjectName(QStringLiteral("E_TOOLBAR"));
  auto* buttons = new QHBoxLayout(tool_bar);
  begin_ = new QPushButton(tool_bar);
  begin_->setObjectName(QStringLiteral("B_BEGIN"));
  // Pressing Enter in the window triggers Begin.
  begin_->setDefault(true);
  help_ = new QPushButton(tool_bar);
  help_->setObjectName(QStringLiteral("B_HELP"));
  buttons->addStretch();
  buttons->addWidget(begin_);
  buttons->addWidget(help_);
  layout->addWidget(tool_bar);

  // Steps of the splash window: search path, privilege file and its
  // language, level 0, then the options in order. The message tables open
  // first, in the language a damaged privilege file leaves: its messages
  // and every error window's title need them.
  AddStartSearchPath();
  // The index comes from a default record because the privilege file has not been read yet.
  shell_.FollowLanguage(LanguageAt(DefaultPrivilegeRecord().language_index).code);
  SplashStart start = PrepareSplash(arguments);
  // Begin and closeEvent later write this record back, and this window changes only its
  // language_index.
  shell_.Record() = start.record;
  // ApplyLanguage also selects the list row with signals blocked, so the handler below does not
  // fire for this start-up choice.
  ApplyLanguage(start.language_index);

  connect(languages_, &QListWidget::currentRowChanged, this,
          [this](int row) { if (row >= 0 && row != language_index_) ApplyLanguage(row); });
  connect(begin_, &QPushButton::clicked, this, &SplashWindow::Begin);
  connect(help_, &QPushButton::clicked, this,
          [] { HelpSystem::Instance().Show("HELP_LDX1_SPLASH"); });
}

// The same steps run for the start-up language, for list clicks and for outside callers.
void SplashWindow::ApplyLanguage(int index) {
  // The value returned by ValidLanguageIndex, not the argument, is stored, selected and shown.
  language_index_ = ValidLanguageIndex(index);
  const Language& language = LanguageAt(language_index_);
  {
    // The blocker stays active only inside this block, so a selection made in code is not treated
    // as a click in the list.
    const QSignalBlocker quiet(languages_);
    languages_->setCurrentRow(language_index_);
  }
  list_label_->setText(QString::fromLatin1(language.list_label));
  begin_->setText(QString::fromLatin1(language.begin_label));
  help_->setText(QString::fromLatin1(language.help_label));
  ToolkitLanguage::Instance().SetLanguage(language.code);
  shell_.FollowLanguage(language.code);
  // A missing help file has been reported; the old help stays.
  if (auto path = FindHelpFile(language.code))
    HelpSystem::Instance().OpenPath(language.code, *path);
}

void SplashWindow::Begin() {
  // This is set first so that the closeEvent raised by close() below does not write the privilege
  // file a second time.
  begun_ = true;
  shell_.Record().language_index = language_index_;
  WritePrivilegeFile(shell_.Record());
  // The splash window is hidden before the main window is built. close() then runs closeEvent,
  // which calls SplashClosed after BeginMainWindow.
  hide();
  shell_.BeginMainWindow(language_index_);
  close();
}

// This handles both a plain user close and Begin's close(). Only the first of these writes the
// privilege file here.
void SplashWindow::closeEvent(QCloseEvent* event) {
  if (!begun_) {
    shell_.Record().language_index = language_index_;
    WritePrivilegeFile(shell_.Record());
  }
  event->accept();
  // In both paths, the shell is told only after the privilege file has been written.
  shell_.SplashClosed();
}

}  // namespace rz
