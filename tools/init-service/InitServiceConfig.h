#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace init_service {

// How the service answers. Rules are checked in this order: a fixed answer,
// an unknown package (404), a version below `forceUpdateBelow` (-2), below
// `softUpdateBelow` (-1), else 200.
struct Config {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  std::optional<int> fixedStatus;
  std::set<std::string> packages{"com.norvik.puzzletarsel"};
  int forceUpdateBelow = 0;
  int softUpdateBelow = 0;
  bool adsEnabled = true;
  // PEM files of the certificate and its key: https instead of http.
  std::string tlsCert;
  std::string tlsKey;
};

// The members of a valid request body.
struct InitRequestBody {
  std::string packageName;
  int clientType = 0;
  int versionCode = 0;
};

// Reads a JSON configuration file's text over `config`. Members: "host",
// "port", "statusCode", "packages" (array of strings), "forceUpdateBelow",
// "softUpdateBelow", "isAdEnabled", "tlsCert", "tlsKey". Returns an error
// naming the member.
std::optional<std::string> applyConfigJson(const std::string& text, Config& config);

// Reads the command line over `config` (after any --config file). Returns an
// error or the usage text; nothing when the service should start.
std::optional<std::string> parseArguments(const std::vector<std::string>& args, Config& config);

// The request body's members, or the error to send back with a 400.
std::optional<std::string> readRequestBody(const std::string& body, InitRequestBody& out);

// The statusCode answered to a valid request.
int decide(const Config& config, const InitRequestBody& request);

extern const char* kUsage;

}  // namespace init_service
