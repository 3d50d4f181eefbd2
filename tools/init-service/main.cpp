// init-service: the reference web service for the game's start-up request.
//
//   init-service [--config FILE] [--host ADDR] [--port P] [--status 200|404|-1|-2]
//                [--package NAME ...] [--force-below VERSION] [--soft-below VERSION]
//                [--ads on|off] [--tls-cert CERT.pem --tls-key KEY.pem]
//
// Answers POST /_ah/api/init/v1/init with {"statusCode":S,"isAdEnabled":B}.
// A body without a valid packageName, clientType or versionCode gets a 400
// with {"error":"..."}. Every request is logged on standard output as one
// JSON line; the first line tells where the service listens.
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/init-service/InitServiceConfig.h"

namespace {

constexpr const char* kInitPath = "/_ah/api/init/v1/init";
// Bytes of request body read; the game sends well under a hundred.
constexpr size_t kMaxBody = 16 * 1024;

std::mutex logMutex;

void logLine(const nlohmann::ordered_json& line) {
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::lock_guard<std::mutex> lock(logMutex);
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

void sendJson(httplib::Response& res, int status, const nlohmann::ordered_json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace init_service;
  Config config;
  if (auto problem = parseArguments(std::vector<std::string>(argv + 1, argv + argc), config)) {
    std::fprintf(stderr, "init-service: %s\n", problem->c_str());
    return problem->rfind("usage:", 0) == 0 ? 0 : 2;
  }

  // SIGINT and SIGTERM stop the server from a thread of its own, outside any
  // signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // With a certificate it speaks https itself; otherwise plain http, for a
  // proxy in front of it or for tests on this machine.
  const bool tls = !config.tlsCert.empty();
  std::unique_ptr<httplib::Server> serverOwner;
  if (tls) {
    auto secure =
        std::make_unique<httplib::SSLServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
    if (!secure->is_valid()) {
      std::fprintf(stderr, "init-service: cannot use %s with %s\n", config.tlsCert.c_str(),
                   config.tlsKey.c_str());
      return 2;
    }
    serverOwner = std::move(secure);
  } else {
    serverOwner = std::make_unique<httplib::Server>();
  }
  httplib::Server& server = *serverOwner;
  server.set_payload_max_length(kMaxBody);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  // Clients ask once at start-up; an idle connection is not kept for long.
  server.set_keep_alive_timeout(1);

  server.Post(kInitPath, [&config](const httplib::Request& req, httplib::Response& res) {
    nlohmann::ordered_json line = {{"time", utcNow()},
                                   {"remote", req.remote_addr},
                                   {"method", req.method},
                                   {"path", req.path}};
    InitRequestBody body;
    if (auto error = readRequestBody(req.body, body)) {
      sendJson(res, 400, {{"error", *error}});
      line["status"] = 400;
      line["error"] = *error;
      logLine(line);
      return;
    }
    const int statusCode = decide(config, body);
    sendJson(res, 200, {{"statusCode", statusCode}, {"isAdEnabled", config.adsEnabled}});
    line["status"] = 200;
    line["packageName"] = body.packageName;
    line["clientType"] = body.clientType;
    line["versionCode"] = body.versionCode;
    line["statusCode"] = statusCode;
    line["isAdEnabled"] = config.adsEnabled;
    logLine(line);
  });
  // Everything that is not the init POST: a JSON error, logged like the rest.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // The init handler's own 400 already carries its answer and its log line.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const std::string error = res.status == 413 ? "the body is too large" : "no such endpoint";
        sendJson(res, res.status, {{"error", error}});
        logLine({{"time", utcNow()},
                 {"remote", req.remote_addr},
                 {"method", req.method},
                 {"path", req.path},
                 {"status", res.status},
                 {"error", error}});
        return httplib::Server::HandlerResponse::Handled;
      }));

  int port = config.port;
  if (port == 0) {
    port = server.bind_to_any_port(config.host);
  } else if (!server.bind_to_port(config.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "init-service: cannot listen on %s:%d\n", config.host.c_str(),
                 config.port);
    return 1;
  }
  logLine({{"time", utcNow()},
           {"listening", std::string(tls ? "https://" : "http://") + config.host + ":" +
                             std::to_string(port) + kInitPath}});

  std::thread stopper([&server, stopSignals] {
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
  });
  server.listen_after_bind();
  // listen ended on its own (it failed): wake the stopper so it can go.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
