#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/HttpClient.h"
#include "tests/support/ServiceProcess.h"

namespace {

using test_support::ServiceProcess;

std::optional<engine::HttpResponse> post(const std::string& url, const std::string& body,
                                         engine::HttpClient::Options options = {}) {
  auto client = engine::HttpClient::makeNetwork(options);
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

// Runs a program found on $PATH without a shell; its exit status.
int runTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A self-signed certificate for `name` (an IP address or a host name).
bool makeCertificate(const std::string& dir, const std::string& name, const std::string& san) {
  return runTool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                  "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=" + name,
                  "-addext", "subjectAltName=" + san, "-keyout", dir + "/" + name + ".key", "-out",
                  dir + "/" + name + ".pem"}) == 0;
}

// The client checks https peers: a certificate it was not told to trust, or
// one for another name, is refused before anything is sent; a trusted one
// for this address gets its answer.
TEST(InitService, HttpsPeersAreVerified) {
  const std::string dir = ::testing::TempDir() + "init-service-tls";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(makeCertificate(dir, "127.0.0.1", "IP:127.0.0.1")) << "openssl req failed";
  ASSERT_TRUE(makeCertificate(dir, "elsewhere.invalid", "DNS:elsewhere.invalid"));
  struct Case {
    const char* name;
    std::string served;   // certificate the service shows
    std::string trusted;  // the client's trusted certificates; empty: the system's
    bool answered;
  } cases[] = {
      {"self-signed, not trusted", "127.0.0.1", "", false},
      {"trusted, for this address", "127.0.0.1", "127.0.0.1", true},
      {"trusted, for another name", "elsewhere.invalid", "elsewhere.invalid", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceProcess service(
        {"--tls-cert", dir + "/" + c.served + ".pem", "--tls-key", dir + "/" + c.served + ".key"});
    ASSERT_EQ(service.url().rfind("https://127.0.0.1:", 0), 0u) << service.url();
    engine::HttpClient::Options options;
    if (!c.trusted.empty()) options.caFile = dir + "/" + c.trusted + ".pem";
    auto answer = post(service.url(), request("com.norvik.puzzletarsel", 5), options);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->succeeded(), c.answered) << answer->error;
    if (c.answered) {
      EXPECT_EQ(answer->body, "{\"statusCode\":200,\"isAdEnabled\":true}");
      EXPECT_TRUE(service.nextLine());
    } else {
      EXPECT_EQ(answer->failure, engine::HttpResponse::Failure::Other);
      EXPECT_FALSE(service.nextLine(200)) << "the request reached the service";
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
