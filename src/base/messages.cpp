// Message windows with their default titles, the preparation of their texts
// and the lookup of numbered messages.
#include "base/messages.h"

#include "base/text_rules.h"

namespace rz {
namespace {

constexpr size_t kMaxPreparedLength = 511;
constexpr int kWrapAfter = 70;

constexpr int kErrorTitle = 55;
constexpr int kInformationTitle = 551;
constexpr int kPromptTitle = 138;

// The caller's title, else the numbered default, else the literal one (also
// when the table lacks the number, so that no window goes untitled).
std::string ResolveTitle(const std::optional<std::string>& title, int number,
                         const char* literal) {
  if (title) return *title;
  auto text = MessageText(kZducMessages, number);
  if (!text || text->empty()) return literal;
  return *text;
}

}  // namespace

std::string PrepareMessageText(const std::string& text) {
  // Limits count characters, not bytes: a German or French text must not
  // lose a character in the middle nor wrap earlier than an English one.
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsUtf8Continuation(text[i]) && characters++ == kMaxPreparedLength) break;
    if (text[i] == '\\' && i + 1 < text.size() &&
        (text[i + 1] == 'n' || text[i + 1] == 't')) {
      out.push_back(text[i + 1] == 'n' ? '\n' : '\t');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  // Counting the white space itself: the first one at the 71st character of
  // a line or later becomes the line break.
  int count = 0;
  for (char& c : out) {
    if (c == '\n') {
      count = 0;
      continue;
    }
    if (IsUtf8Continuation(c)) continue;
    ++count;
    if (count > kWrapAfter && IsSpace(c)) {
      c = '\n';
      count = 0;
    }
  }
  return out;
}

void ShowError(const std::string& text, const std::optional<std::string>& title,
               WindowKind kind) {
  Ui().ShowError(PrepareMessageText(text),
                 ResolveTitle(title, kErrorTitle, "Error Window"), kind);
}

void ShowInformation(const std::string& text,
                     const std::optional<std::string>& title) {
  Ui().ShowInformation(PrepareMessageText(text),
                       ResolveTitle(title, kInformationTitle, "Informational Window"));
}

Button Prompt(const std::string& text, const std::optional<std::string>& title,
              ButtonSet buttons, Button default_button) {
  return Ui().Prompt(PrepareMessageText(text),
                     ResolveTitle(title, kPromptTitle, "Prompt Window"), buttons,
                     default_button);
}

void SetStatusLine(const std::string& text) { Ui().SetStatusLine(text); }

std::optional<std::string> MessageText(const std::string& table, int number) {
  MessageTableRef ref(table);
  if (!ref) return std::nullopt;
  return ref.Text(number);
}

}  // namespace rz
