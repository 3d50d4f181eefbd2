#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ServiceProcess.h"
#include "tests/tools/ProgramRun.h"

namespace tarsel {
namespace {

nlohmann::json splashReport(std::vector<std::string> args) {
  args.insert(args.begin(), {"--scene", "ScSplash"});
  test_support::ProgramRun run = test_support::RunProgram("tarsel-sim", args);
  EXPECT_EQ(run.status, 0) << run.output;
  auto report = nlohmann::json::parse(run.output, nullptr, false);
  EXPECT_TRUE(report.is_object()) << run.output;
  return report;
}

// Start-up headless against the reference service: what the splash got,
// which dialog it shows, where it went and what it stored.
TEST(SplashSim, ReportsTheAnswerTheDialogAndTheSceneReached) {
  ::test_support::ServiceProcess service({"--soft-below", "6", "--ads", "off"});
  ASSERT_FALSE(service.url().empty());

  auto waiting = splashReport({"--init-url", service.origin(), "--seconds", "5"});
  EXPECT_EQ(waiting["scene"], "ScSplash");
  EXPECT_EQ(waiting["splash"]["statusCode"], -1);
  EXPECT_EQ(waiting["splash"]["dialog"], "soft");
  EXPECT_EQ(waiting["storedInitResponse"],
            nlohmann::json::parse(R"({"statusCode":-1,"isAdEnabled":false})"));
  EXPECT_EQ(waiting["landingPage"], 1);

  auto closed = splashReport({"--init-url", service.origin(), "--then", "BtnClose"});
  EXPECT_EQ(closed["scene"], "ScMain");
  EXPECT_EQ(closed["adsEnabled"], false);
  EXPECT_TRUE(closed["splash"]["dialog"].is_null());
  EXPECT_TRUE(closed["splash"]["storeOpened"].is_null());

  auto updating = splashReport({"--init-url", service.origin(), "--then", "BtnUpdate"});
  EXPECT_EQ(updating["scene"], "ScSplash");
  EXPECT_NE(updating["splash"]["storeOpened"].get<std::string>().find("id=com.norvik.puzzletarsel"),
            std::string::npos);
}

TEST(SplashSim, WithoutAServiceTheGameStartsAfterTwoSeconds) {
  auto report = splashReport({});
  EXPECT_EQ(report["scene"], "ScMain");
  EXPECT_EQ(report["adsEnabled"], true);
  EXPECT_EQ(report["splash"]["error"], "the init request failed");
  EXPECT_GE(report["splash"]["leftAfterSeconds"].get<double>(), 2.0);
  EXPECT_TRUE(report["storedInitResponse"].is_null());
  EXPECT_EQ(report["landingPage"], 1);
}

}  // namespace
}  // namespace tarsel
