// Filter requests, the parameter and result files, and the generator run.
#include "comms/filter_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/search_path.h"
#include "platform/file_system.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz {
namespace {

// Only the kind and the first four filter words are set. The cutoffs are in fifths of a hertz, as
// 50 becoming 10 Hz shows below.
VibProcessing Function(int code, int p0, int p1, int p2, int p3) {
  VibProcessing f{};
  f.kind = code;
  f.filter[0] = p0; f.filter[1] = p1; f.filter[2] = p2; f.filter[3] = p3;
  return f;
}

TEST(FilterRequest, EcWritesADcLowPassRunWithNoMr) {
  // Kind 5 has only an upper cutoff, 50 (10 Hz), with slope 24. The lower side is written as 0 Hz
  // with slope 0, and the generator gets NO_MR.
  const RequestPlan plan = BuildFilterRequest(Function(5, 0, 50, 0, 24));
  ASSERT_EQ(plan.status, RequestPlan::Status::kReady);
  EXPECT_EQ(FilterParameterText(plan.request),
            "passband frequency low    [Hz] = 0.000000\n"
            "slope low                      = 0.000000 [db/octave]\n"
            "passband frequency high   [Hz] = 10.000000\n"
            "slope high                     = 24.000000[db/octave]\n"
            "channel                        = DC\n");
  EXPECT_EQ(CoefficientProgramArguments(plan.request), std::vector<std::string>{"NO_MR"});
}

TEST(FilterRequest, BandFilterRequests) {
  test::RecordingUi ui;
  // p2, the lower slope, is 12 in every case.
  struct Case { int p0, p1, p3; RequestPlan::Status status; const char* error; bool no_mr; };
  // A zero lower cutoff with an upper one set gives NO_MR. An upper cutoff needs its slope, while
  // a lower one alone does not. 65000 gives 13000 Hz only when the word is read unsigned.
  const Case cases[] = {
      {0, 0, 24, RequestPlan::Status::kRefused, "Both cutoff frequencies are zero", false},
      {0, 25, 0, RequestPlan::Status::kRefused, "Low pass slope must be defined", false},
      {0, 25, 24, RequestPlan::Status::kReady, nullptr, true},
      {10, 0, 0, RequestPlan::Status::kReady, nullptr, false},
      {10, 65000, 24, RequestPlan::Status::kReady, nullptr, false},  // 13000 Hz, unsigned word
  };
  for (const Case& c : cases) {
    ui.Clear();
    const RequestPlan plan = BuildFilterRequest(Function(1, c.p0, c.p1, 12, c.p3));
    EXPECT_EQ(plan.status, c.status) << c.p0 << " " << c.p1;
    EXPECT_EQ(ui.Errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    if (plan.status == RequestPlan::Status::kReady) {
      EXPECT_EQ(CoefficientProgramArguments(plan.request).empty(), !c.no_mr);
      EXPECT_DOUBLE_EQ(plan.request.high_hz, c.p1 * 0.2);
    }
  }
  // Kind 2 builds no filter, whatever its cutoffs.
  EXPECT_EQ(BuildFilterRequest(Function(2, 10, 20, 0, 0)).status, RequestPlan::Status::kNoFilter);
}

TEST(FilterRequest, ResultFileIsReadWithCheckedCounts) {
  test::TempDir dir;
  const std::string head = "Sampling Frequency : 6400\nDecimation Factor  : 4\n";
  Coefficients c;
  // Indices may come in any order, and 70000 is narrowed to int16_t rather than refused.
  ASSERT_TRUE(ReadCoefficientFile(dir.Write("good.txt", head +
      "number of coeff1   : 2\n coeff1[1]=-7\n coeff1[0]=70000\nnumber of coeff2   : 0\n"), c));
  EXPECT_EQ(c.sampling_hz, 6400);
  EXPECT_EQ(c.decimation, 4);
  EXPECT_EQ(c.first, (std::vector<int16_t>{static_cast<int16_t>(70000), -7}));
  EXPECT_TRUE(c.second.empty());
  const char* bad[] = {
      "number of coeff1   : 1024\n",                                  // too many
      "number of coeff1   : 2\n coeff1[0]=1\n coeff1[2]=1\n",         // index outside
      "number of coeff1   : 2\n coeff1[0]=1\n coeff1[0]=1\n",         // repeated
      "number of coeff1   : 2\n coeff1[0]=1\n",                       // missing line
      "number of coeff1   : -1\n",
  };
  for (const char* tail : bad) {
    Coefficients untouched;
    EXPECT_FALSE(ReadCoefficientFile(dir.Write("bad.txt", head + tail + "number of coeff2   : 0\n"), untouched)) << tail;
    // A refused file leaves the output alone: sampling_hz keeps 0 instead of the header's 6400.
    EXPECT_EQ(untouched.sampling_hz, 0);
  }
}

TEST(FilterRequest, GenerationRunsTheGeneratorAndAppendsTheItem) {
  test::TempDir dir;
  // The generator's folder goes on the search path so that it is found by name.
  SearchPath::Instance().Add(std::filesystem::path(RZ_COEFMILL).parent_path().string());
  CardConfig config{};
  config.vib_proc[0] = Function(1, 50, 5000, 24, 24);  // 10 Hz .. 1000 Hz
  config.vib_proc[1] = Function(5, 0, 50, 0, 24);      // EC
  CardImage image = BuildCardImage(config);
  Words list;
  ASSERT_EQ(AppendCoefficientItem(config, list, image, 0), std::nullopt);
  // The parameter file stays behind, while the result file is gone once it has been read.
  EXPECT_TRUE(FileExists(kFilterParameterFile));
  EXPECT_FALSE(FileExists(kCoefficientFile));
  const size_t n1 = list[1];
  ASSERT_GT(n1, 0u);
  ASSERT_GT(list.size(), 2 + n1);
  // The item is one word, the first count n1, n1 coefficients, the second count and its
  // coefficients, so its size is 3 + n1 + n2.
  EXPECT_EQ(list.size(), 3 + n1 + list[2 + n1]);
  EXPECT_GT(config.vib_proc[0].filter[4], 0);
  // Generation writes filter word 4 into both the record and the card image.
  EXPECT_EQ(image.vib[0].filter[4], config.vib_proc[0].filter[4]);

  Words ec;
  ASSERT_EQ(AppendCoefficientItem(config, ec, image, 1), std::nullopt);
  // The EC channel gives a zero first word and a zero second count, with its coefficients counted
  // in word 1.
  EXPECT_EQ(ec[0], 0);
  EXPECT_EQ(ec.back(), 0);
  EXPECT_EQ(ec.size(), 3 + ec[1]);

  Words none;
  // Channel 3 has kind 0 and still gets an item of three zero words.
  EXPECT_EQ(AppendCoefficientItem(config, none, image, 2), std::nullopt);
  EXPECT_EQ(none, (Words{0, 0, 0}));
  // Clearing the search path keeps later tests from finding this generator.
  SearchPath::Instance().Clear();
}

// A generator that never ends is stopped at its time limit, together with
// what it started, and the generation counts as failed.
TEST(FilterRequest, AGeneratorThatHangsIsStoppedAtItsLimit) {
  test::TempDir dir;
  // The script starts a 60 s sleep in the background and waits for it, so stopping only the script
  // would leave the sleep running.
  const std::string generator = dir.Write("hanging", "#!/bin/sh\nsleep 60 &\nwait\n");
  std::filesystem::permissions(generator, std::filesystem::perms::owner_all);
  GeneratorOptions options;
  options.program = generator;
  options.time_limit = std::chrono::milliseconds(200);
  std::vector<std::string> diagnostics;
  options.diagnostics = [&](const std::string& line) { diagnostics.push_back(line); };
  FilterRequest request;
  request.low_hz = 10;
  request.high_hz = 1000;
  Coefficients result;
  std::string reason;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(GenerateCoefficients(request, result, options, &reason), -1);
  // Ending well under 10 s shows that neither the script nor its sleep was waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(reason, "coefmill no end within 200 ms; stopped");
  ASSERT_EQ(diagnostics.size(), 1u);
  // One diagnostics line reports the failed run, and only its start is checked.
  EXPECT_EQ(diagnostics[0].rfind("...error running \"", 0), 0u) << diagnostics[0];
  EXPECT_FALSE(FileExists(kCoefficientFile));
}

}  // namespace
}  // namespace rz
