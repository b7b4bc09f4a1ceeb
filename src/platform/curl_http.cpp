#include "platform/curl_http.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace velbrix {

namespace {

std::once_flag g_curl_init;

struct Download {
  std::string* Body;
  size_t LineLength = 0;
  size_t MaxLineLength = 0;
  size_t MaxBodySize = 0;
  bool LineTooLong = false;
  bool TooLarge = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const size_t n = size * count;
  if (n > d->MaxBodySize - d->Body->size()) {
    d->TooLarge = true;
    return 0;  // ends the transfer with an error; nothing more is kept
  }
  for (size_t i = 0; i < n; ++i) {
    if (data[i] == '\n') {
      d->LineLength = 0;
    } else if (++d->LineLength > d->MaxLineLength) {
      d->LineTooLong = true;
      return 0;  // ends the transfer with an error
    }
  }
  d->Body->append(data, n);
  return n;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  std::call_once(g_curl_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() = default;

bool CurlHttpClient::Get(const std::string& url, std::string& body, std::string& error) {
  ++requests_;
  body.clear();
  error.clear();
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "cannot start an HTTP request";
    return false;
  }
  Download download{&body, 0, MaxLineLength, MaxBodySize, false, false};
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: text/html, */*");
  headers = curl_slist_append(headers, "Content-Type: text/html");
  headers = curl_slist_append(headers, "Content-Length: 0");
  char curlError[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_NONE);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies kept for the request
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(RequestTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (download.LineTooLong) {
    error = "an answer line is too long";
    return false;
  }
  if (download.TooLarge) {
    body.clear();
    body.shrink_to_fit();
    error = "the answer is larger than " + std::to_string(MaxBodySize) + " bytes";
    return false;
  }
  if (result != CURLE_OK) {
    error = curlError[0] ? curlError : curl_easy_strerror(result);
    return false;
  }
  return true;
}

}  // namespace velbrix
