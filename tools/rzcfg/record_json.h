// The card record as JSON, and the paths at which two such documents differ.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

// The whole record in record order: groups as objects, repeated fields as
// arrays, texts as strings up to their first zero byte (raw bytes, so that
// comparisons are exact), numbers as numbers.
nlohmann::ordered_json RecordToJson(const CardConfig& record);

// The text of a document for output. Text fields may hold bytes that are not
// UTF-8 (old files were written in a Windows code page): each such byte is
// written as U+FFFD, so the output is always valid JSON.
std::string DumpJson(const nlohmann::ordered_json& document, int indent = 2);

// JSON pointers of every leaf whose value differs between `a` and `b`, in
// document order; a member or element present on one side only is listed
// at its own path.
std::vector<std::string> DifferingPaths(const nlohmann::ordered_json& a,
                                        const nlohmann::ordered_json& b);

}  // namespace rz
