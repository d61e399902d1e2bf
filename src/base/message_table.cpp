// Message tables and the reference-counted register of open tables.
#include "base/message_table.h"

namespace rz {

MessageTable::MessageTable(std::string name, MessageEntries entries)
    : name_(std::move(name)), entries_(std::move(entries)) {}

// Slot n-1 holds message n, so number 3 reads entries_[2]. The range check comes first so that 0,
// negatives and numbers past the end give nullopt instead of indexing out of bounds. A slot whose
// number differs, such as an empty slot marked 0, also gives nullopt.
std::optional<std::string> MessageTable::Text(int number) const {
  if (number < 1 || static_cast<size_t>(number) > entries_.size()) return std::nullopt;
  const MessageEntry& entry = entries_[static_cast<size_t>(number) - 1];
  if (entry.number != number) return std::nullopt;
  return entry.text;
}

MessageTables& MessageTables::Instance() {
  static MessageTables tables;
  return tables;
}

std::shared_ptr<const MessageTable> MessageTables::Open(
    const std::string& name, const MessageEntries* fallback) {
  std::lock_guard lock(mutex_);
  auto found = tables_.find(name);
  if (found != tables_.end()) {
    // A table that is already registered takes one more reference, and `fallback` is ignored.
    ++found->second.references;
    return found->second.table;
  }
  // There is no resource file holding tables: the caller's entries are the
  // only other source.
  if (!fallback) return nullptr;
  Slot slot;
  // Passing *fallback to the by-value constructor copies the caller's entries into the table.
  slot.table = std::make_shared<const MessageTable>(name, *fallback);
  slot.references = 1;
  // The pointer is copied before `slot` is moved into the map, because the moved-from slot no
  // longer holds it.
  auto table = slot.table;
  tables_.emplace(name, std::move(slot));
  return table;
}

void MessageTables::Release(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto found = tables_.find(name);
  if (found == tables_.end()) return;
  // Holders of the shared pointer keep their copy alive after removal.
  if (--found->second.references <= 0) tables_.erase(found);
}

int MessageTables::References(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = tables_.find(name);
  return found == tables_.end() ? 0 : found->second.references;
}

// Slots are dropped whatever their counts, so a later Release of those names finds nothing and
// returns.
void MessageTables::Clear() {
  std::lock_guard lock(mutex_);
  tables_.clear();
}

MessageTableRef::MessageTableRef(const std::string& name,
                                 const MessageEntries* fallback)
    : name_(name), table_(MessageTables::Instance().Open(name, fallback)) {}

MessageTableRef::~MessageTableRef() {
  // Only a successful Open took a reference, so only then is one given back.
  if (table_) MessageTables::Instance().Release(name_);
}

std::string MessageTableRef::Text(int number) const {
  if (!table_) return {};
  return table_->Text(number).value_or(std::string());
}

}  // namespace rz
