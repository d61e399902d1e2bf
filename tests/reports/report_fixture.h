// Configurations for the report tests and the English message table they
// are read with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "reports/report_line.h"

namespace rz::test {

// A record with nothing assigned: no discrete signal on a bus line, no
// signal on an analog output, ratios and wheels of 1, all else zero.
std::unique_ptr<CardConfig> EmptyConfig();

// A configuration that uses every part of the report: inputs with and
// without tags, filters, both dual functions, relays with plain logic and
// votes, logic words, analog outputs and discrete signals.
std::unique_ptr<CardConfig> RichConfig();

// The texts of the lines, in order.
std::vector<std::string> Texts(const ReportLines& lines);

// Opens ZDUCMessages from the English message file of the resources for
// the test and drops it afterwards.
class EnglishMessages : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace rz::test
