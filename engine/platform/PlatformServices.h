#pragma once

#include <memory>

#include "engine/platform/AdsProvider.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/InAppStore.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlatformEnvironment.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/ProgramLauncher.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

// The device services around the game, in one place: the ads service, the
// store, local notifications, analytics, reachability, the clipboard and
// the browser, sharing one main-loop queue. The app calls pump() once per
// frame with the real frame time; that is when the services answer.
//
// Settings (environment variables read by Options::fromEnvironment):
//   TARSEL_OFFLINE=1             no network: ads and the store fail
//   TARSEL_ADS_FAIL=1            every ad request fails ("No fill")
//   TARSEL_STORE_UNAVAILABLE=1   the store never initialises
//   TARSEL_STORE_FAIL=<reason>   every purchase fails with that reason
//   TARSEL_NOTIFICATIONS_FAIL=1  notifications are refused
//   TARSEL_NOTIFY_SEND=0         no desktop pop-ups for due reminders
//   TARSEL_ANALYTICS_FAIL=1      analytics events are dropped
//   TARSEL_OPEN_URLS=0           addresses are recorded but not opened
//   TARSEL_URL_OPEN_FAIL=1       opening an address fails
//   TARSEL_HTTP_CONNECT_TIMEOUT, TARSEL_HTTP_TIMEOUT (seconds),
//   TARSEL_HTTP_MAX_BYTES        limits of the HTTP client (HttpClient.h)
class PlatformServices {
 public:
  struct Options {
    Reachability::Status network = Reachability::Status::ViaLocalArea;
    AdsProvider::Options ads;
    InAppStore::Options store;
    LocalNotifications::Options notifications;
    AnalyticsSink::Options analytics;
    UrlOpener::Options urls;
    HttpClient::Options http;
    // False: the null HTTP client, which answers "no connection".
    bool networkHttp = true;
    // Folders searched for xdg-open and notify-send; empty: $PATH.
    std::string programSearchPath;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  PlatformServices();
  explicit PlatformServices(Options options);
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // Made on first use from the environment, with files in the data
  // directory; lives until the process ends.
  static PlatformServices& shared();

  // Delivers due answers and reminders, HTTP completions, and collects
  // finished helper programs.
  void pump(double realSeconds);

  PlatformEvents& events() { return events_; }
  Reachability& reachability() { return reachability_; }
  AdsProvider& ads() { return ads_; }
  InAppStore& store() { return store_; }
  LocalNotifications& notifications() { return notifications_; }
  AnalyticsSink& analytics() { return analytics_; }
  Clipboard& clipboard() { return clipboard_; }
  UrlOpener& urls() { return urls_; }
  ProgramLauncher& programs() { return programs_; }
  HttpClient& http() { return *http_; }
  // Swaps the HTTP client (a headless run without a server uses the null
  // one); requests of the old one are dropped.
  void setHttpClient(std::unique_ptr<HttpClient> client);

 private:
  // Declared first so it is destroyed last: the services post into it.
  PlatformEvents events_;
  ProgramLauncher programs_;
  Reachability reachability_;
  AdsProvider ads_;
  InAppStore store_;
  LocalNotifications notifications_;
  AnalyticsSink analytics_;
  Clipboard clipboard_;
  UrlOpener urls_;
  std::unique_ptr<HttpClient> http_;
};

}  // namespace engine
