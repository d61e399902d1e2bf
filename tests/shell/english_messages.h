// Test fixture helper: the shipped English message tables, open for one test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/message_file.h"
#include "base/message_table.h"

namespace rz::test {

class EnglishMessages {
 public:
  // Clears first so that tables left by an earlier test are gone; the entries are member copies,
  // so the refs can point at them for the object's lifetime.
  EnglishMessages() {
    MessageTables::Instance().Clear();
    cpuc_ = Read("cpuc_en.txt");
    zduc_ = Read("msg_en.txt");
    cpuc_ref_ = std::make_unique<MessageTableRef>(kCpucMessages, &cpuc_);
    zduc_ref_ = std::make_unique<MessageTableRef>(kZducMessages, &zduc_);
  }
  ~EnglishMessages() {
    cpuc_ref_.reset();
    zduc_ref_.reset();
    MessageTables::Instance().Clear();
  }

 private:
  static MessageEntries Read(const std::string& name) {
    MessageFileResult result =
        ReadMessageFileAt(std::string(RZ_RESOURCE_DIR) + "/database/" + name);
    // Uses EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(result.ok()) << name;
    return result.entries;
  }
  MessageEntries cpuc_, zduc_;
  std::unique_ptr<MessageTableRef> cpuc_ref_, zduc_ref_;
};

}  // namespace rz::test
