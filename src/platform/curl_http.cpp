#include "platform/curl_http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace velbrix {

namespace {

// The HTTP library is opened on the first request, not when the program starts: it brings some
// thirty libraries of its own, which a game that sends no score would load for nothing. Opened
// once and kept open.
struct CurlLibrary {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
  std::string Error;  // why it could not be opened; empty when it was
};

// The library's file, as its development files link it.
constexpr const char* kCurlLibraryFile = "libcurl.so.4";

CurlLibrary OpenCurlLibrary() {
  CurlLibrary curl;
  void* library = dlopen(kCurlLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    curl.Error = std::string("cannot load the HTTP library: ") + (why ? why : kCurlLibraryFile);
    return curl;
  }
  bool found = true;
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    found = found && function != nullptr;
  };
  find(curl.GlobalInit, "curl_global_init");
  find(curl.EasyInit, "curl_easy_init");
  find(curl.EasySetopt, "curl_easy_setopt");
  find(curl.EasyPerform, "curl_easy_perform");
  find(curl.EasyCleanup, "curl_easy_cleanup");
  find(curl.EasyStrerror, "curl_easy_strerror");
  find(curl.SlistAppend, "curl_slist_append");
  find(curl.SlistFreeAll, "curl_slist_free_all");
  if (!found) {
    curl.Error =
        std::string("the HTTP library ") + kCurlLibraryFile + " lacks a function the game uses";
    return curl;
  }
  if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    curl.Error = "cannot start the HTTP library";
  return curl;
}

// Opened on the first call, from whichever thread makes it.
const CurlLibrary& Curl() {
  static const CurlLibrary curl = OpenCurlLibrary();
  return curl;
}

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

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() = default;

bool CurlHttpClient::Get(const std::string& url, std::string& body, std::string& error) {
  ++requests_;
  body.clear();
  error.clear();
  const CurlLibrary& lib = Curl();
  if (!lib.Error.empty()) {
    error = lib.Error;
    return false;
  }
  CURL* curl = lib.EasyInit();
  if (!curl) {
    error = "cannot start an HTTP request";
    return false;
  }
  Download download{&body, 0, MaxLineLength, MaxBodySize, false, false};
  curl_slist* headers = nullptr;
  headers = lib.SlistAppend(headers, "Accept: text/html, */*");
  headers = lib.SlistAppend(headers, "Content-Type: text/html");
  headers = lib.SlistAppend(headers, "Content-Length: 0");
  char curlError[CURL_ERROR_SIZE] = {};
  lib.EasySetopt(curl, CURLOPT_URL, url.c_str());
  lib.EasySetopt(curl, CURLOPT_HTTPGET, 1L);
  lib.EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
  lib.EasySetopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
  lib.EasySetopt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
  lib.EasySetopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_NONE);
  lib.EasySetopt(curl, CURLOPT_COOKIEFILE, "");  // cookies kept for the request
  lib.EasySetopt(curl, CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
  lib.EasySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(RequestTimeoutMs));
  lib.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  lib.EasySetopt(curl, CURLOPT_WRITEDATA, &download);
  lib.EasySetopt(curl, CURLOPT_ERRORBUFFER, curlError);
  const CURLcode result = lib.EasyPerform(curl);
  lib.SlistFreeAll(headers);
  lib.EasyCleanup(curl);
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
    error = curlError[0] ? curlError : lib.EasyStrerror(result);
    return false;
  }
  return true;
}

}  // namespace velbrix
