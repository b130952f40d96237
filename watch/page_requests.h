#pragma once

// What the page server answers to a request it has read, before any page
// is looked at: the rules of who may ask for what.
//
//   - Only this machine's browser: a Host other than 127.0.0.1:PORT,
//     localhost:PORT or [::1]:PORT is 421 (a page elsewhere that rebinds
//     its own name to 127.0.0.1 must not read the watched page). The port
//     may be left out only where it is 80, as browsers leave it out.
//   - The events only to the page's own origin: /events with an Origin
//     other than "http://" and the Host is 403; without Origin it is
//     served (a same-origin EventSource need not send one).
//   - GET and HEAD of / (the page, any query) and /events (the events;
//     "?page=N" names the page the asker shows); 404 for any other path
//     or another method; 400 for a head that names no single Host.

#include <cstdint>
#include <optional>

#include "watch/http_request.h"

namespace scengen {

struct PageRequest {
  enum class Kind { kPage, kEvents, kRefused };
  Kind kind = Kind::kRefused;
  int status = 0;           // with kRefused
  bool head_only = false;   // HEAD: the answer's head and no body
  uint64_t shown_page = 0;  // with kEvents: the page the asker shows, 0 if unknown
};

PageRequest page_request(const HttpRequest& request, int port);

}  // namespace scengen
