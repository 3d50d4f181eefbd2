/*
 * Tests the desktop helpers that open web addresses, find and start programs, hold clipboard text
 * and read service switches from the environment. Real programs are kept out: a temporary folder
 * serves as the launcher's search path and holds a recording program that writes its arguments to
 * a file. The opener goes through the launcher, so what that file contains shows what a browser
 * would have received.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ProgramLauncher.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

using test_support::readText;

TEST(UrlOpenerTest, OpensOnlyWebAddressesAndPassesThemAsOneArgument) {
  test_support::TempDir dir;
  test_support::putRecordingProgram(dir, "xdg-open");
  // The search path is this folder alone, so "xdg-open" resolves to the recording program and no
  // real browser starts.
  ProgramLauncher launcher(dir.path());
  UrlOpener::Options options;
  options.launchBrowser = true;
  UrlOpener opener(options, &launcher);
  LogCapture log;

  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://",
                          "https://a b", "https://a\nb", "ftp://x"}) {
    EXPECT_FALSE(opener.open(bad)) << bad;
  }
  // The characters &, $( ) and ; would mean something to a shell. Finding them unchanged on a
  // single line shows that the address travels as one argument.
  const std::string url = "https://tarsel.example/privacy?a=1&b=$(id);c";
  EXPECT_TRUE(opener.open(url));
  // The program runs as its own process, so its output file can be read only after it has ended.
  launcher.waitAll();
  EXPECT_EQ(readText(dir / "xdg-open.args"), url + "\n");
  EXPECT_EQ(opener.opened(), std::vector<std::string>{url});

  options.fail = true;
  UrlOpener failing(options, &launcher);
  EXPECT_FALSE(failing.open(url));
  // A failed attempt is not listed among the opened addresses.
  EXPECT_TRUE(failing.opened().empty());
  EXPECT_TRUE(log.contains("no browser"));
}

TEST(ProgramLauncherTest, FindsOnlyExecutablesInTheSearchPath) {
  test_support::TempDir dir;
  test_support::putRecordingProgram(dir, "helper");
  dir.put("plain", "not executable");
  // Adds an empty entry and a folder that does not exist, neither of which may disturb the search.
  ProgramLauncher launcher(dir.path() + "::/nonexistent");
  EXPECT_EQ(launcher.find("helper"), dir / "helper");
  EXPECT_EQ(launcher.find("plain"), "");
  EXPECT_EQ(launcher.find("../helper"), "");
  std::string error;
  EXPECT_FALSE(launcher.launch({"missing"}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  // An empty command has no program to look for and must be refused.
  EXPECT_FALSE(launcher.launch({}, &error));
}

TEST(ClipboardTest, KeepsTextInMemoryUntilTheWindowSystemsClipboardIsInstalled) {
  Clipboard clipboard;
  clipboard.setText("level 1");
  EXPECT_EQ(clipboard.text(), "level 1");
  std::string system = "theirs";
  LogCapture log;
  // A backend needs both a reader and a writer. With the writer missing the call is refused and
  // the text in memory stays in use.
  EXPECT_FALSE(clipboard.setBackend([&] { return system; }, nullptr));
  EXPECT_EQ(clipboard.text(), "level 1");
  ASSERT_TRUE(
      clipboard.setBackend([&] { return system; }, [&](const std::string& t) { system = t; }));
  // Installing the backend does not push the old text out: the system's "theirs" is what is read
  // from now on.
  EXPECT_EQ(clipboard.text(), "theirs");
  clipboard.setText("level 2");
  EXPECT_EQ(system, "level 2");
}

TEST(PlatformServicesTest, EnvironmentSwitchesEachServiceToFailing) {
  // Mixes spellings on purpose: "1", "yes", "on" and "TRUE" switch on, "0" and "off" switch off.
  // The purchase switch takes the name of a failure reason instead.
  const std::map<std::string, std::string> vars = {{"TARSEL_OFFLINE", "1"},
                                                   {"TARSEL_ADS_FAIL", "yes"},
                                                   {"TARSEL_STORE_UNAVAILABLE", "on"},
                                                   {"TARSEL_STORE_FAIL", "UserCancelled"},
                                                   {"TARSEL_NOTIFICATIONS_FAIL", "1"},
                                                   {"TARSEL_NOTIFY_SEND", "0"},
                                                   {"TARSEL_ANALYTICS_FAIL", "TRUE"},
                                                   {"TARSEL_OPEN_URLS", "off"},
                                                   {"TARSEL_URL_OPEN_FAIL", "1"}};
  auto env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  const auto set = PlatformServices::Options::fromEnvironment(env);
  EXPECT_EQ(set.network, Reachability::Status::NotReachable);
  EXPECT_TRUE(set.ads.failLoads);
  EXPECT_TRUE(set.store.unavailable);
  EXPECT_EQ(set.store.failPurchasesWith, PurchaseFailureReason::UserCancelled);
  EXPECT_TRUE(set.notifications.fail);
  EXPECT_FALSE(set.notifications.desktopPopups);
  EXPECT_TRUE(set.analytics.fail);
  EXPECT_FALSE(set.urls.launchBrowser);
  EXPECT_TRUE(set.urls.fail);

  // With nothing set, the services work normally: the network is reachable, no failure is
  // simulated, and popups and the browser are enabled.
  const auto unset =
      PlatformServices::Options::fromEnvironment([](const char*) { return nullptr; });
  EXPECT_EQ(unset.network, Reachability::Status::ViaLocalArea);
  EXPECT_FALSE(unset.ads.failLoads || unset.store.unavailable || unset.notifications.fail ||
               unset.analytics.fail || unset.urls.fail);
  EXPECT_FALSE(unset.store.failPurchasesWith.has_value());
  EXPECT_TRUE(unset.notifications.desktopPopups);
  EXPECT_TRUE(unset.urls.launchBrowser);
}

}  // namespace
}  // namespace engine
