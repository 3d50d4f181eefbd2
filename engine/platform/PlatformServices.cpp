#include "engine/platform/PlatformServices.h"

namespace engine {

PlatformServices::Options PlatformServices::Options::fromEnvironment(
    const PlatformEnvironment& env) {
  Options options;
  options.network = Reachability::fromEnvironment(env).status();
  options.ads = AdsProvider::Options::fromEnvironment(env);
  options.store = InAppStore::Options::fromEnvironment(env);
  options.notifications = LocalNotifications::Options::fromEnvironment(env);
  options.analytics = AnalyticsSink::Options::fromEnvironment(env);
  options.urls = UrlOpener::Options::fromEnvironment(env);
  options.http = HttpClient::Options::fromEnvironment(env);
  return options;
}

PlatformServices::PlatformServices() : PlatformServices(Options{}) {}

PlatformServices::PlatformServices(Options options)
    : programs_(options.programSearchPath),
      reachability_(options.network),
      ads_(events_, options.ads, &reachability_),
      store_(events_, options.store, &reachability_),
      notifications_(options.notifications, &programs_),
      analytics_(options.analytics),
      urls_(options.urls, &programs_),
      http_(options.networkHttp ? HttpClient::makeNetwork(options.http, &reachability_)
                                : HttpClient::makeNull()) {}

PlatformServices& PlatformServices::shared() {
  // Deliberately leaked: game singletons hold on to these services until exit.
  static PlatformServices* instance = new PlatformServices(Options::fromEnvironment());
  return *instance;
}

void PlatformServices::pump(double realSeconds) {
  events_.pump(realSeconds);
  http_->pump();
  notifications_.update();
  programs_.reapFinished();
}

void PlatformServices::setHttpClient(std::unique_ptr<HttpClient> client) {
  http_ = client ? std::move(client) : HttpClient::makeNull();
}

}  // namespace engine
