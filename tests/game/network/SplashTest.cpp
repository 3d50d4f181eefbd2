#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/app/NetworkPacer.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/Scripts/Network/RequestManager.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/_Splash/SplashController.h"
#include "game/_Splash/UpdateDialog.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/XConst.h"
#include "game/profile/PlayerController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServiceProcess.h"

namespace tarsel {
namespace {

using test_support::LoopbackServer;
using test_support::ServiceProcess;

InitResponse answer(int32_t statusCode, bool isAdEnabled) {
  InitResponse response;
  response.statusCode = statusCode;
  response.isAdEnabled = isAdEnabled;
  return response;
}

// Limits of the client in these tests, so the slow servers' cases are quick.
constexpr double kConnectTimeout = 0.4;
constexpr double kTotalTimeout = 0.5;

// The splash scene on a headless host in step with real time while its
// request is out, with a fresh profile, a recording store opener and a host
// that notes the scene the splash asks for, and when.
class SplashFixture : public ::testing::Test {
 protected:
  SplashFixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-splash-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_);
    engine::HttpClient::Options limits;
    limits.connectTimeoutSeconds = kConnectTimeout;
    limits.totalTimeoutSeconds = kTotalTimeout;
    engine::PlatformServices::shared().setHttpClient(engine::HttpClient::makeNetwork(limits));
    registerGameComponents(host.runtime().resources().components());
    host.runtime().ui().setScreenSize({540, 960});
    host.scene().setService(&switcher);
  }

  ~SplashFixture() override {
    host.scene().clear();
    host.scene().setService<SceneSwitcher>(nullptr);
    engine::PlatformServices::shared().setHttpClient(nullptr);
    RequestManager::GetInstance().SetServiceOrigin(RequestManager::DEFAULT_SERVICE_ORIGIN);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Loads the splash against the service at `origin`; false when it cannot.
  SplashController* start(const std::string& origin) {
    EXPECT_TRUE(RequestManager::GetInstance().SetServiceOrigin(origin)) << origin;
    std::string error;
    if (!host.runtime().loadScene("ScSplash", &error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    engine::Node* node = host.scene().find("SplashController");
    splash = node ? node->getComponent<SplashController>() : nullptr;
    if (splash) splash->urlOpener = &store;
    startedAt = host.elapsedSeconds();
    return splash;
  }

  // Runs until the splash asks for a scene or `seconds` of game time pass.
  bool runUntilLeaving(double seconds) {
    return pacer.runUntil(
        [this] {
          if (!switcher.requested.empty() && !leftAt) leftAt = host.elapsedSeconds() - startedAt;
          return !switcher.requested.empty();
        },
        seconds);
  }

  void storeEarlierAnswer() {
    ASSERT_TRUE(FileController::Write(XConst::KEY_INIT_RESPONSE, answer(200, true)));
    earlierBytes = storedBytes();
    ASSERT_TRUE(earlierBytes);
  }
  std::optional<std::string> storedBytes() const {
    engine::FileRead read =
        engine::FileOps::readFile(FileController::GetPath(XConst::KEY_INIT_RESPONSE));
    if (!read.ok()) return std::nullopt;
    return read.bytes;
  }
  std::optional<InitResponse> stored() const {
    return FileController::Read<InitResponse>(XConst::KEY_INIT_RESPONSE);
  }
  int landingPageFlag() const {
    return GamePreferences::Get().getInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, -1);
  }
  void setLandingPageFlag(int value) {
    GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, value);
  }
  bool active(std::string_view name) {
    engine::Node* node = host.scene().find(name);
    return node && node->activeInHierarchy();
  }

  // Taps a button of the dialog the way a player would, once it has faded in.
  void tap(std::string_view name) {
    engine::Node* node = host.scene().find(name);
    ASSERT_TRUE(node);
    host.advanceSeconds(1.0);
    auto corners = host.runtime().ui().screenCorners(*node);
    ASSERT_TRUE(corners) << name << " is not on screen";
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  }

  std::filesystem::path dir_;
  engine::HeadlessHost host;
  engine::NetworkPacer pacer{host, engine::PlatformServices::shared()};
  SceneSwitcher switcher;
  engine::UrlOpener store{engine::UrlOpener::Options{}};
  SplashController* splash = nullptr;
  double startedAt = 0;
  // Game seconds from the scene's start to its request to leave.
  std::optional<double> leftAt;
  std::optional<std::string> earlierBytes;
};

// The latest the menu may load after a failed request: the request's time
// limit or the 2 s, whichever is longer, then the exit fade.
double latestExit() {
  return std::max<double>(SplashController::SPLASH_MIN_DURATION, kTotalTimeout) +
         AnimHelper::FADE_IN_DELAY + AnimHelper::FADE_IN_DURATION + 0.1;
}

// However the service fails, the game starts: the menu is asked for within
// the time limit, no dialog shows, and the answer stored by an earlier run
// stays as it was, byte for byte.
TEST_F(SplashFixture, EveryFailingServiceLetsTheGameStartAndKeepsTheStoredAnswer) {
  using Mode = LoopbackServer::Mode;
  LoopbackServer followed({Mode::Answer, 200, R"({"statusCode":-2,"isAdEnabled":false})", ""});
  const std::string huge = "{\"statusCode\":200,\"pad\":\"" + std::string(200 * 1024, 'x') + "\"}";
  struct Case {
    const char* name;
    std::optional<LoopbackServer::Reply> reply;  // none: nothing listens
  } cases[] = {
      {"nothing listening", std::nullopt},
      {"accepts and never answers", LoopbackServer::Reply{Mode::Hang, 200, "{}", ""}},
      {"one byte a second", LoopbackServer::Reply{Mode::Trickle, 200, R"({"statusCode":-2})", ""}},
      {"body cut short", LoopbackServer::Reply{Mode::CutShort, 200, R"({"statusCode":-2})", ""}},
      {"not JSON", LoopbackServer::Reply{Mode::Answer, 200, "<html>busy</html>", ""}},
      {"JSON cut short", LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":-2,)", ""}},
      {"an array", LoopbackServer::Reply{Mode::Answer, 200, "[-2,false]", ""}},
      {"a bare number", LoopbackServer::Reply{Mode::Answer, 200, "-2", ""}},
      {"status as text", LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":"-2"})", ""}},
      {"status as fraction",
       LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":-2.0})", ""}},
      {"status out of range",
       LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":4294967294})", ""}},
      {"status far out of range",
       LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":-1e400})", ""}},
      {"ads as a number",
       LoopbackServer::Reply{Mode::Answer, 200, R"({"statusCode":-2,"isAdEnabled":1})", ""}},
      {"deeply nested",
       LoopbackServer::Reply{Mode::Answer, 200, std::string(60000, '[') + std::string(60000, ']'),
                             ""}},
      {"500", LoopbackServer::Reply{Mode::Answer, 500, R"({"statusCode":-2})", ""}},
      {"huge body", LoopbackServer::Reply{Mode::Answer, 200, huge, ""}},
      {"redirect",
       LoopbackServer::Reply{Mode::Answer, 302, "",
                             "Location: " + followed.url("/_ah/api/init/v1/init") + "\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<LoopbackServer> server;
    std::string origin = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    if (c.reply) {
      server.emplace(*c.reply);
      ASSERT_TRUE(server->ok());
      origin = server->url("");
    }
    storeEarlierAnswer();
    setLandingPageFlag(0);
    switcher.requested.clear();
    leftAt.reset();
    ASSERT_TRUE(start(origin));
    ASSERT_TRUE(runUntilLeaving(10));
    EXPECT_EQ(switcher.requested, XConst::SCENE_MAIN_MENU);
    EXPECT_LE(*leftAt, latestExit());
    EXPECT_GE(*leftAt, SplashController::SPLASH_MIN_DURATION);
    EXPECT_TRUE(splash->requestFailed);
    EXPECT_FALSE(splash->receivedStatusCode);
    EXPECT_EQ(splash->updateDialog->shownKind(), UpdateDialog::KIND_NONE);
    EXPECT_FALSE(active("DialogUpdate"));
    EXPECT_FALSE(active("ImgBlackBg"));
    EXPECT_EQ(storedBytes(), earlierBytes);
    EXPECT_EQ(landingPageFlag(), 1);
    if (server) {
      // Exactly the game's request, whatever came of it.
      auto requests = server->requests();
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].head.rfind("POST /_ah/api/init/v1/init HTTP/1.1\r\n", 0), 0u);
      EXPECT_EQ(requests[0].body,
                R"({"packageName":"com.norvik.puzzletarsel","clientType":0,"versionCode":5})");
    }
  }
  EXPECT_TRUE(followed.requests().empty()) << "the redirect was followed";
}

// The service's answers, from the reference service itself.
TEST_F(SplashFixture, AWellAnswerIsStoredAndTheSplashStillShowsTwoSeconds) {
  ServiceProcess service({"--status", "200", "--ads", "off"});
  ASSERT_FALSE(service.url().empty());
  setLandingPageFlag(0);
  ASSERT_TRUE(start(service.origin()));
  ASSERT_TRUE(runUntilLeaving(10));
  EXPECT_EQ(splash->receivedStatusCode, 200);
  EXPECT_GE(*leftAt, SplashController::SPLASH_MIN_DURATION + AnimHelper::FADE_IN_DELAY +
                         AnimHelper::FADE_IN_DURATION - 0.05);
  EXPECT_LE(*leftAt, latestExit());
  EXPECT_EQ(stored(), answer(200, false));
  EXPECT_EQ(landingPageFlag(), 1);
  // The body the service received, member by member as the game sent it.
  auto line = service.nextLine();
  ASSERT_TRUE(line);
  EXPECT_NE(line->find(R"("packageName":"com.norvik.puzzletarsel","clientType":0,"versionCode":5)"),
            std::string::npos)
      << *line;
}

TEST_F(SplashFixture, NotFoundGoesOnAndStoresNothing) {
  ServiceProcess service({"--package", "com.example.another"});
  ASSERT_FALSE(service.url().empty());
  ASSERT_TRUE(start(service.origin()));
  ASSERT_TRUE(runUntilLeaving(10));
  EXPECT_EQ(splash->receivedStatusCode, 404);
  EXPECT_FALSE(splash->requestFailed);
  EXPECT_FALSE(storedBytes());
  EXPECT_FALSE(active("DialogUpdate"));
}

TEST_F(SplashFixture, ASuggestedUpdateCanBeClosedToGoOn) {
  ServiceProcess service({"--soft-below", "6"});
  ASSERT_FALSE(service.url().empty());
  ASSERT_TRUE(start(service.origin()));
  EXPECT_FALSE(runUntilLeaving(6)) << "the soft update dialog let the game go on by itself";
  EXPECT_EQ(splash->updateDialog->shownKind(), UpdateDialog::KIND_SOFT);
  EXPECT_TRUE(active("DialogUpdate"));
  EXPECT_TRUE(active("ImgBlackBg"));
  EXPECT_TRUE(active("BtnClose"));
  EXPECT_EQ(stored(), answer(-1, true));
  tap("BtnClose");
  ASSERT_TRUE(runUntilLeaving(2));
  EXPECT_EQ(switcher.requested, XConst::SCENE_MAIN_MENU);
  EXPECT_TRUE(store.opened().empty());
}

// Update opens the store page and the splash stays: neither dialog leads on
// once the player went to the store.
TEST_F(SplashFixture, UpdateOpensTheStoreAndStays) {
  for (const char* status : {"-1", "-2"}) {
    SCOPED_TRACE(status);
    ServiceProcess service({"--status", status});
    ASSERT_FALSE(service.url().empty());
    switcher.requested.clear();
    store = engine::UrlOpener(engine::UrlOpener::Options{});
    ASSERT_TRUE(start(service.origin()));
    EXPECT_FALSE(runUntilLeaving(3));
    tap("BtnUpdate");
    EXPECT_FALSE(runUntilLeaving(20));
    ASSERT_EQ(store.opened().size(), 1u);
    EXPECT_EQ(store.opened()[0], XConst::ANDROID_STORE_URL);
    EXPECT_EQ(splash->updateDialog->shownKind(), UpdateDialog::KIND_NONE);
    EXPECT_FALSE(active("DialogUpdate"));
  }
}

TEST_F(SplashFixture, ARequiredUpdateHasNoWayOn) {
  ServiceProcess service({"--force-below", "6", "--ads", "off"});
  ASSERT_FALSE(service.url().empty());
  ASSERT_TRUE(start(service.origin()));
  EXPECT_FALSE(runUntilLeaving(60));
  EXPECT_EQ(splash->updateDialog->shownKind(), UpdateDialog::KIND_FORCE);
  EXPECT_TRUE(active("DialogUpdate"));
  EXPECT_FALSE(active("BtnClose"));
  EXPECT_EQ(stored(), answer(-2, false));
  EXPECT_EQ(landingPageFlag(), 1);
}

}  // namespace
}  // namespace tarsel
