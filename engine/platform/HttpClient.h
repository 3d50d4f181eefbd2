#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PlatformEnvironment.h"

namespace engine {

class Reachability;

// What became of one request. `status` is the HTTP status when an answer
// came; `failure` says why there is none (or why it was dropped).
struct HttpResponse {
  enum class Failure {
    None,          // an answer came; see `status`
    NoConnection,  // offline, no such host, nothing listening
    Timeout,       // the connect or the total time ran out
    TooLarge,      // the body grew past the cap
    BadAddress,    // not an http or https address
    Other,         // TLS, a broken answer, ...
  };

  Failure failure = Failure::None;
  int status = 0;
  std::string body;
  // Why it failed, for the log; empty on an answer.
  std::string error;

  // An answer with a 2xx status.
  bool succeeded() const { return failure == Failure::None && status >= 200 && status < 300; }
  static const char* failureName(Failure failure);
};

// Asynchronous POST with its completion on the main loop. A client never
// calls back from inside post(): completions run from pump(), which the app
// calls once per frame, so no thread ever touches game state.
class HttpClient {
 public:
  struct Options {
    // Seconds to reach the server, and for the whole exchange. The game's
    // start-up waits for its request, so both stay short.
    double connectTimeoutSeconds = 2.0;
    double totalTimeoutSeconds = 4.0;
    // Bytes of response body kept; a longer body fails as TooLarge.
    size_t maxResponseBytes = 64 * 1024;
    // A PEM file of the certificates https peers are checked against, in
    // place of the system's; empty: the system's.
    std::string caFile;

    // TARSEL_HTTP_CONNECT_TIMEOUT and TARSEL_HTTP_TIMEOUT (seconds, 0.05 to
    // 60), TARSEL_HTTP_MAX_BYTES (1 to 16 MiB) and TARSEL_HTTP_CA_FILE; a
    // value out of range or unreadable keeps the default with a warning.
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  using Completion = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;

  // Sends `body` with the given content type to `url`. Redirects are not
  // followed (a 3xx is just a status), https peers are verified.
  virtual void post(const std::string& url, std::string body, const std::string& contentType,
                    Completion done) = 0;
  // Moves running transfers on without blocking and runs the completions of
  // those that ended. Returns how many completions ran.
  virtual int pump() = 0;
  // Blocks for at most `seconds` until a transfer has something to do; at
  // once when nothing runs. Lets a headless host keep to real time while a
  // request is out.
  virtual void wait(double seconds) = 0;
  // Requests whose completion has not run yet.
  virtual size_t pendingCount() const = 0;
  // Drops every running request; their completions never run.
  virtual void cancelAll() = 0;

  // The real client (libcurl). With `reachability` set, a request made while
  // it reports no network fails as NoConnection without being sent.
  static std::unique_ptr<HttpClient> makeNetwork(Options options,
                                                 const Reachability* reachability = nullptr);
  // Answers every request with NoConnection (headless runs with nowhere to
  // send to).
  static std::unique_ptr<HttpClient> makeNull();
};

}  // namespace engine
