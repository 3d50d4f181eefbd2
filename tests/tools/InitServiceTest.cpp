#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/HttpClient.h"
#include "tests/support/ServiceProcess.h"

namespace {

using test_support::ServiceProcess;

std::optional<engine::HttpResponse> post(const std::string& url, const std::string& body) {
  auto client = engine::HttpClient::makeNetwork({});
  std::optional<engine::HttpResponse> answer;
  client->post(url, body, "application/json", [&](const engine::HttpResponse& r) { answer = r; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    client->wait(0.02);
    client->pump();
  }
  return answer;
}

std::string request(const std::string& package, int version) {
  return "{\"packageName\":\"" + package +
         "\",\"clientType\":0,\"versionCode\":" + std::to_string(version) + "}";
}

// The service answers by its configuration file: unknown packages 404, old
// versions a forced or a suggested update, the rest 200; a body that is not a
// valid request gets a 400 with a JSON error. One log line per request.
TEST(InitService, AnswersByItsConfigurationAndRefusesBadBodies) {
  const std::string configPath = ::testing::TempDir() + "init-service-config.json";
  std::ofstream(configPath) << R"({"packages":["com.norvik.puzzletarsel"],)"
                               R"("forceUpdateBelow":3,"softUpdateBelow":5,"isAdEnabled":false})";
  ServiceProcess service({"--config", configPath});
  ASSERT_FALSE(service.url().empty()) << "the service did not start";
  EXPECT_EQ(service.url().rfind("/_ah/api/init/v1/init"), service.url().size() - 21);

  const std::string game = "com.norvik.puzzletarsel";
  struct Case {
    const char* name;
    std::string body;
    int httpStatus;
    int statusCode;     // when httpStatus is 200
    const char* error;  // part of the error text when 400
  } cases[] = {
      {"current version", request(game, 5), 200, 200, ""},
      {"newer version", request(game, 9), 200, 200, ""},
      {"soft update", request(game, 4), 200, -1, ""},
      {"forced update", request(game, 2), 200, -2, ""},
      {"unknown package", request("com.example.other", 5), 200, 404, ""},
      {"not JSON", "{\"packageName\":", 400, 0, "not JSON"},
      {"empty body", "", 400, 0, "not JSON"},
      {"not an object", "[1,2]", 400, 0, "not a JSON object"},
      {"packageName missing", R"({"clientType":0,"versionCode":5})", 400, 0, "packageName"},
      {"packageName a number", R"({"packageName":5,"clientType":0,"versionCode":5})", 400, 0,
       "packageName"},
      {"clientType a text", R"({"packageName":"a","clientType":"0","versionCode":5})", 400, 0,
       "clientType"},
      {"clientType unknown", R"({"packageName":"a","clientType":7,"versionCode":5})", 400, 0,
       "clientType"},
      {"versionCode missing", R"({"packageName":"a","clientType":0})", 400, 0, "versionCode"},
      {"versionCode a fraction", R"({"packageName":"a","clientType":0,"versionCode":5.5})", 400, 0,
       "versionCode"},
      {"versionCode too big", R"({"packageName":"a","clientType":0,"versionCode":1e300})", 400, 0,
       "versionCode"},
      {"versionCode negative", R"({"packageName":"a","clientType":0,"versionCode":-1})", 400, 0,
       "versionCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = post(service.url(), c.body);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->failure, engine::HttpResponse::Failure::None) << answer->error;
    EXPECT_EQ(answer->status, c.httpStatus);
    auto json = nlohmann::json::parse(answer->body, nullptr, false);
    ASSERT_TRUE(json.is_object()) << answer->body;
    auto line = service.nextLine();
    ASSERT_TRUE(line);
    auto logged = nlohmann::json::parse(*line, nullptr, false);
    ASSERT_TRUE(logged.is_object()) << *line;
    EXPECT_EQ(logged.value("status", 0), c.httpStatus);
    if (c.httpStatus == 200) {
      EXPECT_EQ(answer->body,
                "{\"statusCode\":" + std::to_string(c.statusCode) + ",\"isAdEnabled\":false}");
      EXPECT_EQ(logged.value("statusCode", 0), c.statusCode);
    } else {
      EXPECT_NE(json.value("error", std::string()).find(c.error), std::string::npos)
          << answer->body;
      EXPECT_EQ(logged.value("error", std::string()), json.value("error", std::string()));
    }
  }
  auto other = post(service.origin() + "/elsewhere", request(game, 5));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
  EXPECT_EQ(nlohmann::json::parse(other->body, nullptr, false).value("error", ""),
            "no such endpoint");
  std::remove(configPath.c_str());
}

TEST(InitService, AFixedAnswerFromTheCommandLine) {
  ServiceProcess service({"--status", "-2", "--ads", "on"});
  ASSERT_FALSE(service.url().empty());
  auto answer = post(service.url(), request("com.norvik.puzzletarsel", 5));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "{\"statusCode\":-2,\"isAdEnabled\":true}");
}

}  // namespace
