#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/platform/Reachability.h"
#include "tests/support/LoopbackServer.h"

namespace engine {
namespace {

using test_support::LoopbackServer;
using Failure = HttpResponse::Failure;

// Short limits keep the misbehaving servers' cases quick.
HttpClient::Options quickOptions() {
  HttpClient::Options options;
  options.connectTimeoutSeconds = 0.5;
  options.totalTimeoutSeconds = 0.6;
  options.maxResponseBytes = 1024;
  return options;
}

// Pumps like a frame loop until the answer is in (or 5 s of real time).
std::optional<HttpResponse> postAndWait(HttpClient& client, const std::string& url,
                                        const std::string& body = "{\"a\":1}") {
  std::optional<HttpResponse> answer;
  client.post(url, body, "application/json", [&](const HttpResponse& r) { answer = r; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    client.wait(0.02);
    client.pump();
  }
  return answer;
}

TEST(HttpClient, PostsTheBodyAsJsonAndHandsBackTheAnswer) {
  LoopbackServer server({LoopbackServer::Mode::Answer, 200, "{\"statusCode\":200}", ""});
  ASSERT_TRUE(server.ok());
  auto client = HttpClient::makeNetwork(quickOptions());
  auto answer = postAndWait(*client, server.url("/_ah/api/init/v1/init"), "{\"x\":\"é\"}");
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->succeeded()) << answer->error;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "{\"statusCode\":200}");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.rfind("POST /_ah/api/init/v1/init HTTP/1.1\r\n", 0), 0u)
      << requests[0].head;
  EXPECT_NE(requests[0].head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(requests[0].body, "{\"x\":\"é\"}");
  EXPECT_EQ(client->pendingCount(), 0u);
}

// Every way a server can let the game down ends in an answer that is not a
// success, within the client's limits, and never in a crash or a hang.
TEST(HttpClient, MisbehavingServersEndInAFailureWithinTheLimits) {
  using Mode = LoopbackServer::Mode;
  const std::string huge(64 * 1024, 'x');
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
    Failure failure;
    int status;
  } cases[] = {
      {"accepts and never answers", {Mode::Hang, 200, "{}", ""}, Failure::Timeout, 0},
      {"one byte a second", {Mode::Trickle, 200, "{\"statusCode\":200}", ""}, Failure::Timeout, 0},
      {"body cut short", {Mode::CutShort, 200, "{\"statusCode\":200}", ""}, Failure::Other, 0},
      {"500", {Mode::Answer, 500, "{\"statusCode\":200}", ""}, Failure::None, 500},
      {"huge body with its length", {Mode::Answer, 200, huge, ""}, Failure::TooLarge, 0},
      {"huge body without a length", {Mode::NoLength, 200, huge, ""}, Failure::TooLarge, 0},
      {"redirect",
       {Mode::Answer, 302, "", "Location: http://127.0.0.1:1/elsewhere\r\n"},
       Failure::None,
       302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.reply);
    ASSERT_TRUE(server.ok());
    auto client = HttpClient::makeNetwork(quickOptions());
    const auto start = std::chrono::steady_clock::now();
    auto answer = postAndWait(*client, server.url());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(answer) << "no answer after " << seconds << " s";
    EXPECT_FALSE(answer->succeeded());
    EXPECT_EQ(answer->failure, c.failure) << answer->error;
    EXPECT_EQ(answer->status, c.status);
    EXPECT_LE(answer->body.size(), quickOptions().maxResponseBytes);
    // The redirect is not followed: the server saw the one request.
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST(HttpClient, FailsWithoutSendingWhenNobodyCanBeReached) {
  auto client = HttpClient::makeNetwork(quickOptions());
  const std::string nobody = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
  auto answer = postAndWait(*client, nobody);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->failure, Failure::NoConnection) << answer->error;

  LoopbackServer server({LoopbackServer::Mode::Answer, 200, "{}", ""});
  Reachability offline(Reachability::Status::NotReachable);
  auto offlineClient = HttpClient::makeNetwork(quickOptions(), &offline);
  answer = postAndWait(*offlineClient, server.url());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->failure, Failure::NoConnection);
  EXPECT_TRUE(server.requests().empty());

  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/", "", "127.0.0.1:80"}) {
    SCOPED_TRACE(address);
    answer = postAndWait(*client, address);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->failure, Failure::BadAddress);
  }

  auto null = HttpClient::makeNull();
  answer = postAndWait(*null, server.url());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->failure, Failure::NoConnection);
  EXPECT_TRUE(server.requests().empty());
}

// The game is only ever called back from the frame's pump, never from inside
// post(); a cancelled request never calls back at all.
TEST(HttpClient, CompletionsRunOnlyFromPumpAndNotAfterCancel) {
  LoopbackServer server({LoopbackServer::Mode::Answer, 200, "{}", ""});
  for (bool network : {true, false}) {
    SCOPED_TRACE(network ? "network client" : "null client");
    auto client = network ? HttpClient::makeNetwork(quickOptions()) : HttpClient::makeNull();
    int calls = 0;
    client->post(server.url(), "{}", "application/json", [&](const HttpResponse&) { ++calls; });
    client->post("ftp://x/", "{}", "application/json", [&](const HttpResponse&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client->pendingCount(), 2u);
    client->cancelAll();
    EXPECT_EQ(client->pendingCount(), 0u);
    for (int i = 0; i < 20; ++i) {
      client->wait(0.01);
      client->pump();
    }
    EXPECT_EQ(calls, 0);
  }
}

TEST(HttpClient, LimitsComeFromSettingsWithinRange) {
  auto env = [](const char* name) -> const char* {
    const std::string n = name;
    if (n == "TARSEL_HTTP_CONNECT_TIMEOUT") return "0.25";
    if (n == "TARSEL_HTTP_TIMEOUT") return "3600";  // out of range: default kept
    if (n == "TARSEL_HTTP_MAX_BYTES") return "4096x";
    return nullptr;
  };
  const HttpClient::Options defaults;
  const HttpClient::Options options = HttpClient::Options::fromEnvironment(env);
  EXPECT_DOUBLE_EQ(options.connectTimeoutSeconds, 0.25);
  EXPECT_DOUBLE_EQ(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds);
  EXPECT_EQ(options.maxResponseBytes, defaults.maxResponseBytes);
}

}  // namespace
}  // namespace engine
