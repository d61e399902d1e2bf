// Numbered message tables: opened by name, fetched by number, released by
// reference count.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rz {

inline constexpr const char* kCpucMessages = "CPUCMessages";
inline constexpr const char* kZducMessages = "ZDUCMessages";

// One entry of a message text file: slot n-1 holds message n.
struct MessageEntry {
  int number = 0;  // 0 for an empty slot
  std::string text;
};

// The entries read from one message text file, indexed by slot.
using MessageEntries = std::vector<MessageEntry>;

class MessageTable {
 public:
  MessageTable(std::string name, MessageEntries entries);
  const std::string& Name() const { return name_; }
  // Empty when the number has no text.
  std::optional<std::string> Text(int number) const;

 private:
  std::string name_;
  MessageEntries entries_;
};

// The language manager's register of open tables. Each Open takes a
// reference, each Release gives one back; the last release frees the table.
// Safe to use from several threads.
class MessageTables {
 public:
  static MessageTables& Instance();

  // Opens the table of that name: an already registered one, or else one
  // built from `fallback` when the caller supplies entries. nullptr when no
  // table results.
  std::shared_ptr<const MessageTable> Open(
      const std::string& name, const MessageEntries* fallback = nullptr);
  void Release(const std::string& name);
  int References(const std::string& name) const;
  // Drops every table (tests and shut-down).
  void Clear();

 private:
  struct Slot {
    std::shared_ptr<const MessageTable> table;
    int references = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Slot> tables_;
};

// Opens a table for the lifetime of the object (RAII form of Open/Release).
class MessageTableRef {
 public:
  explicit MessageTableRef(const std::string& name,
                           const MessageEntries* fallback = nullptr);
  ~MessageTableRef();
  MessageTableRef(const MessageTableRef&) = delete;
  MessageTableRef& operator=(const MessageTableRef&) = delete;
  explicit operator bool() const { return table_ != nullptr; }
  const MessageTable* operator->() const { return table_.get(); }
  // The text of `number`, or empty when the table is not open or lacks it.
  std::string Text(int number) const;

 private:
  std::string name_;
  std::shared_ptr<const MessageTable> table_;
};

}  // namespace rz
