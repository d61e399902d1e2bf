// rzcfg summary: the report of a configuration file on standard output, in
// text or CSV and in the language asked for; usage and load errors exit 2.
#include <gtest/gtest.h>

#include "cardcfg/cfg_file.h"
#include "report_fixture.h"
#include "reports/summary_csv.h"
#include "reports/summary_text.h"
#include "support/temp_dir.h"
#include "tools/run_program.h"

namespace rz {
namespace {

// Passed to every child run: the database directory with the message files, and TZ=UTC so times
// print as the expected strings.
const std::vector<std::string> kEnvironment = {"RZ_DATABASE=" RZ_RESOURCE_DIR "/database",
                                               "TZ=UTC"};

class RzcfgSummary : public test::EnglishMessages {
 protected:
  // Opens the English messages used to build the expected output in this process, then saves the
  // rich configuration to the file every run reads.
  void SetUp() override {
    EnglishMessages::SetUp();
    config_ = test::RichConfig();
    ASSERT_TRUE(SaveConfig(path_, *config_));
  }
  test::ProgramRun Run(std::vector<std::string> arguments) {
    return test::RunProgram(RZCFG_PROGRAM, arguments, kEnvironment);
  }

  test::TempDir dir_{false};
  // Declared after dir_, so dir_ already exists when this initializer calls File.
  std::string path_ = dir_.File("rack7.cfg");
  std::unique_ptr<CardConfig> config_;
};

TEST_F(RzcfgSummary, PrintsTheTextAndTheCsvReport) {
  const test::ProgramRun text = Run({"summary", path_});
  EXPECT_EQ(text.exit_status, 0) << text.err;
  // With no --lang the program has to print exactly what ReportText gives in English for the same
  // path.
  EXPECT_EQ(text.out, ReportText(SummaryReport(*config_, path_)));
  EXPECT_EQ(text.err, "");

  const test::ProgramRun csv = Run({"summary", path_, "--csv", "--lang", "en"});
  EXPECT_EQ(csv.exit_status, 0) << csv.err;
  EXPECT_EQ(csv.out, CsvBody(*config_, path_));
}

TEST_F(RzcfgSummary, SpeaksTheLanguageAskedFor) {
  const test::ProgramRun german = Run({"summary", "--lang", "de", path_});
  EXPECT_EQ(german.exit_status, 0) << german.err;
  EXPECT_NE(german.out.find("\nLetzte Übertragung: 2001-09-09 01:46:40\n"), std::string::npos);
  const test::ProgramRun french = Run({"summary", path_, "--csv", "--lang", "fr"});
  EXPECT_EQ(french.out.rfind("Résumé de la configuration\n", 0), 0u);
}

TEST_F(RzcfgSummary, UsageAndLoadErrorsExitWith2) {
  // The cases are a missing path, an unknown language, an unknown option and a file that does not
  // exist.
  const std::vector<std::vector<std::string>> bad = {
      {"summary"}, {"summary", path_, "--lang", "it"}, {"summary", path_, "--pdf"},
      {"summary", dir_.File("missing.cfg")}};
  for (const auto& arguments : bad) {
    // The last argument tells the four cases apart in a failure message.
    SCOPED_TRACE(arguments.back());
    const test::ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
}  // namespace rz
