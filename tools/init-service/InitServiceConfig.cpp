#include "tools/init-service/InitServiceConfig.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace init_service {

const char* kUsage =
    "usage: init-service [--config FILE] [--host ADDR] [--port P] [--status 200|404|-1|-2]\n"
    "                    [--package NAME ...] [--force-below VERSION] [--soft-below VERSION]\n"
    "                    [--ads on|off] [--tls-cert CERT.pem --tls-key KEY.pem]";

namespace {

bool isAnswer(int status) {
  return status == 200 || status == 404 || status == -1 || status == -2;
}

// An integer member that fits an int, never a float or a text.
std::optional<int> intMember(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

std::optional<int> intArgument(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> applyConfigJson(const std::string& text, Config& config) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return "the configuration is not a JSON object";
  for (const auto& [name, value] : json.items()) {
    if (name == "host" && value.is_string()) {
      config.host = value.get<std::string>();
    } else if (name == "port" && intMember(value) && *intMember(value) >= 0 &&
               *intMember(value) <= 65535) {
      config.port = *intMember(value);
    } else if (name == "statusCode" && intMember(value) && isAnswer(*intMember(value))) {
      config.fixedStatus = *intMember(value);
    } else if (name == "statusCode" && value.is_null()) {
      config.fixedStatus.reset();
    } else if (name == "forceUpdateBelow" && intMember(value)) {
      config.forceUpdateBelow = *intMember(value);
    } else if (name == "softUpdateBelow" && intMember(value)) {
      config.softUpdateBelow = *intMember(value);
    } else if ((name == "tlsCert" || name == "tlsKey") && value.is_string()) {
      (name == "tlsCert" ? config.tlsCert : config.tlsKey) = value.get<std::string>();
    } else if (name == "isAdEnabled" && value.is_boolean()) {
      config.adsEnabled = value.get<bool>();
    } else if (name == "packages" && value.is_array()) {
      config.packages.clear();
      for (const auto& package : value) {
        if (!package.is_string() || package.get<std::string>().empty())
          return "\"packages\" must list package names";
        config.packages.insert(package.get<std::string>());
      }
    } else {
      return "configuration member \"" + name + "\" is unknown or has the wrong type";
    }
  }
  return std::nullopt;
}

std::optional<std::string> parseArguments(const std::vector<std::string>& args, Config& config) {
  bool packagesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return std::string(kUsage);
    if (i + 1 >= args.size()) return "'" + arg + "' needs a value\n" + kUsage;
    const std::string& value = args[++i];
    if (arg == "--config") {
      std::ifstream in(value, std::ios::binary);
      if (!in) return "cannot read " + value;
      std::stringstream text;
      text << in.rdbuf();
      if (auto error = applyConfigJson(text.str(), config)) return value + ": " + *error;
    } else if (arg == "--host") {
      config.host = value;
    } else if (arg == "--port") {
      auto port = intArgument(value);
      if (!port || *port < 0 || *port > 65535) return "--port takes 0 to 65535";
      config.port = *port;
    } else if (arg == "--status") {
      auto status = intArgument(value);
      if (!status || !isAnswer(*status)) return "--status takes 200, 404, -1 or -2";
      config.fixedStatus = *status;
    } else if (arg == "--package") {
      if (value.empty()) return "--package takes a package name";
      if (!packagesGiven) config.packages.clear();
      packagesGiven = true;
      config.packages.insert(value);
    } else if (arg == "--force-below" || arg == "--soft-below") {
      auto version = intArgument(value);
      if (!version) return arg + " takes a version code";
      (arg == "--force-below" ? config.forceUpdateBelow : config.softUpdateBelow) = *version;
    } else if (arg == "--tls-cert" || arg == "--tls-key") {
      if (value.empty()) return arg + " takes a PEM file";
      (arg == "--tls-cert" ? config.tlsCert : config.tlsKey) = value;
    } else if (arg == "--ads") {
      if (value != "on" && value != "off") return "--ads takes on or off";
      config.adsEnabled = value == "on";
    } else {
      return "unknown argument '" + arg + "'\n" + kUsage;
    }
  }
  if (config.tlsCert.empty() != config.tlsKey.empty())
    return std::string("a certificate and its key go together (--tls-cert and --tls-key)");
  return std::nullopt;
}

std::optional<std::string> readRequestBody(const std::string& body, InitRequestBody& out) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) return "the body is not JSON";
  if (!json.is_object()) return "the body is not a JSON object";
  auto member = [&](const char* name) -> const nlohmann::json* {
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
  };
  const nlohmann::json* package = member("packageName");
  if (!package) return "packageName is missing";
  if (!package->is_string() || package->get<std::string>().empty())
    return "packageName must be a non-empty string";
  const nlohmann::json* client = member("clientType");
  if (!client) return "clientType is missing";
  if (!intMember(*client) || (*intMember(*client) != 0 && *intMember(*client) != 1))
    return "clientType must be 0 (Android) or 1 (iOS)";
  const nlohmann::json* version = member("versionCode");
  if (!version) return "versionCode is missing";
  if (!intMember(*version) || *intMember(*version) < 0)
    return "versionCode must be a whole number from 0";
  out.packageName = package->get<std::string>();
  out.clientType = *intMember(*client);
  out.versionCode = *intMember(*version);
  return std::nullopt;
}

int decide(const Config& config, const InitRequestBody& request) {
  if (config.fixedStatus) return *config.fixedStatus;
  if (!config.packages.count(request.packageName)) return 404;
  if (request.versionCode < config.forceUpdateBelow) return -2;
  if (request.versionCode < config.softUpdateBelow) return -1;
  return 200;
}

}  // namespace init_service
