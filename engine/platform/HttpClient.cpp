#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"

namespace engine {

const char* HttpResponse::failureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "none";
    case Failure::NoConnection:
      return "no connection";
    case Failure::Timeout:
      return "timeout";
    case Failure::TooLarge:
      return "too large";
    case Failure::BadAddress:
      return "bad address";
    case Failure::Other:
      return "failed";
  }
  return "failed";
}

namespace {

std::optional<double> numberSetting(const PlatformEnvironment& env, const char* name, double min,
                                    double max) {
  const auto text = environmentText(env, name);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  if (end != text->c_str() + text->size() || !(value >= min && value <= max)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", min, max);
    Log::warning(std::string(name) + "=\"" + *text + "\" is not a number from " + range +
                 "; keeping the default");
    return std::nullopt;
  }
  return value;
}

HttpResponse failed(HttpResponse::Failure failure, std::string error) {
  HttpResponse response;
  response.failure = failure;
  response.error = std::move(error);
  return response;
}

bool isHttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Answers that need no transfer (offline, a bad address) still arrive from a
// later pump, like every other completion.
struct ReadyAnswer {
  HttpResponse response;
  HttpClient::Completion done;
};

class NullHttpClient final : public HttpClient {
 public:
  void post(const std::string&, std::string, const std::string&, Completion done) override {
    ready_.push_back(
        {failed(HttpResponse::Failure::NoConnection, "no network client"), std::move(done)});
  }
  int pump() override {
    std::vector<ReadyAnswer> due;
    due.swap(ready_);
    for (ReadyAnswer& answer : due)
      if (answer.done) answer.done(answer.response);
    return static_cast<int>(due.size());
  }
  void wait(double) override {}
  size_t pendingCount() const override { return ready_.size(); }
  void cancelAll() override { ready_.clear(); }

 private:
  std::vector<ReadyAnswer> ready_;
};

void initCurlOnce() {
  // Never cleaned up: a client may live until the process ends.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) Log::error("libcurl could not be initialised");
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(Options options, const Reachability* reachability)
      : options_(options), reachability_(reachability) {
    initCurlOnce();
    multi_ = curl_multi_init();
  }
  ~CurlHttpClient() override {
    cancelAll();
    if (multi_) curl_multi_cleanup(multi_);
  }

  void post(const std::string& url, std::string body, const std::string& contentType,
            Completion done) override {
    if (!isHttpAddress(url)) {
      ready_.push_back({failed(HttpResponse::Failure::BadAddress,
                               "\"" + url + "\" is not an http or https address"),
                        std::move(done)});
      return;
    }
    if (reachability_ && !reachability_->reachable()) {
      ready_.push_back(
          {failed(HttpResponse::Failure::NoConnection, "the device is offline"), std::move(done)});
      return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->body = std::move(body);
    transfer->cap = options_.maxResponseBytes;
    transfer->done = std::move(done);
    transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    // No "Expect: 100-continue" pause before the body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    CURL* easy = transfer->easy = curl_easy_init();
    if (!multi_ || !easy || !transfer->headers) {
      release(*transfer);
      ready_.push_back({failed(HttpResponse::Failure::Other, "cannot start a transfer"),
                        std::move(transfer->done)});
      return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // One request now and then: no connection is kept open for the next.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(options_.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(options_.totalTimeoutSeconds));
    // A declared length over the cap fails before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpClient::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      transfer->easy = nullptr;
      release(*transfer);
      ready_.push_back({failed(HttpResponse::Failure::Other, "cannot queue the transfer"),
                        std::move(transfer->done)});
      return;
    }
    running_.push_back(std::move(transfer));
  }

  int pump() override {
    std::vector<ReadyAnswer> due;
    due.swap(ready_);
    if (!running_.empty()) {
      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        due.push_back(finish(message->easy_handle, message->data.result));
      }
    }
    // Completions run after the bookkeeping, so one may post a new request.
    for (ReadyAnswer& answer : due)
      if (answer.done) answer.done(answer.response);
    return static_cast<int>(due.size());
  }

  void wait(double seconds) override {
    if (running_.empty() || !ready_.empty() || !(seconds > 0)) return;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::ceil(seconds * 1000)), nullptr);
  }

  size_t pendingCount() const override { return ready_.size() + running_.size(); }

  void cancelAll() override {
    ready_.clear();
    for (auto& transfer : running_)
      release(*transfer);
    running_.clear();
  }

 private:
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string received;
    size_t cap = 0;
    bool overCap = false;
    Completion done;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  static long millis(double seconds) {
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000)));
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->received.size() + bytes > transfer->cap) {
      transfer->overCap = true;
      return 0;  // stops the transfer with a write error
    }
    transfer->received.append(data, bytes);
    return bytes;
  }

  void release(Transfer& transfer) {
    if (transfer.easy) {
      curl_multi_remove_handle(multi_, transfer.easy);
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }

  ReadyAnswer finish(CURL* easy, CURLcode result) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [easy](const auto& t) { return t->easy == easy; });
    if (it == running_.end()) return {failed(HttpResponse::Failure::Other, "unknown transfer"), {}};
    std::unique_ptr<Transfer> transfer = std::move(*it);
    running_.erase(it);
    HttpResponse response;
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.status = static_cast<int>(status);
      response.body = std::move(transfer->received);
    } else {
      response.failure = classify(result, transfer->overCap);
      response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
    }
    release(*transfer);
    return {std::move(response), std::move(transfer->done)};
  }

  static HttpResponse::Failure classify(CURLcode result, bool overCap) {
    using F = HttpResponse::Failure;
    switch (result) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        return F::NoConnection;
      case CURLE_OPERATION_TIMEDOUT:
        return F::Timeout;
      case CURLE_FILESIZE_EXCEEDED:
        return F::TooLarge;
      case CURLE_WRITE_ERROR:
        return overCap ? F::TooLarge : F::Other;
      case CURLE_URL_MALFORMAT:
      case CURLE_UNSUPPORTED_PROTOCOL:
        return F::BadAddress;
      default:
        return F::Other;
    }
  }

  Options options_;
  const Reachability* reachability_;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> running_;
  std::vector<ReadyAnswer> ready_;
};

}  // namespace

HttpClient::Options HttpClient::Options::fromEnvironment(const PlatformEnvironment& env) {
  Options options;
  if (auto v = numberSetting(env, "TARSEL_HTTP_CONNECT_TIMEOUT", 0.05, 60))
    options.connectTimeoutSeconds = *v;
  if (auto v = numberSetting(env, "TARSEL_HTTP_TIMEOUT", 0.05, 60))
    options.totalTimeoutSeconds = *v;
  if (auto v = numberSetting(env, "TARSEL_HTTP_MAX_BYTES", 1, 16 * 1024 * 1024))
    options.maxResponseBytes = static_cast<size_t>(*v);
  if (auto file = environmentText(env, "TARSEL_HTTP_CA_FILE")) options.caFile = *file;
  return options;
}

std::unique_ptr<HttpClient> HttpClient::makeNetwork(Options options,
                                                    const Reachability* reachability) {
  return std::make_unique<CurlHttpClient>(options, reachability);
}

std::unique_ptr<HttpClient> HttpClient::makeNull() {
  return std::make_unique<NullHttpClient>();
}

}  // namespace engine
