#include "import/gpx_track.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace scengen {
namespace {

// The namespaces a GPX root may have: 1.1's, 1.0's, or none at all (a file
// written by hand).
constexpr const char* kGpxNamespaces[] = {"http://www.topografix.com/GPX/1/1",
                                          "http://www.topografix.com/GPX/1/0"};

// Heights beyond the deepest trench and the highest summit are no heights of
// a railway: a receiver's fault or a wrong field.
constexpr double kLowestEle = -11000;
constexpr double kHighestEle = 9000;

std::string_view view(const xmlChar* s, std::size_t n) {
  return {reinterpret_cast<const char*>(s), n};
}
std::string_view view(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

constexpr bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A value as a message quotes it: one line, without the blanks around it,
// and not too long to read.
std::string shown(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  std::size_t n = std::min<std::size_t>(s.size(), 40);
  // Not in the middle of a UTF-8 sequence.
  while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  std::string out(s.substr(0, n));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return n < s.size() ? out + "..." : out;
}

// A decimal number as GPX writes its coordinates and heights: "45.0712",
// "-7", "+12.5", blanks around it allowed; an exponent is taken too.
std::optional<double> decimal(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "nan" and "inf", which are no decimals.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The state of one read, which the parser's callbacks share. The elements
// that matter are found by their depth and parents:
//   gpx > trk > trkseg > trkpt > ele    and    gpx > rte > rtept > ele,
// each in the root's namespace; anything else (waypoints, extensions,
// later tracks and routes) is passed over.
struct GpxRead {
  xmlParserCtxtPtr parser = nullptr;
  std::string name;
  std::string refusal;  // the first reason to refuse the file, once there is one

  int depth = 0;                             // elements open
  std::optional<std::string> gpx_namespace;  // the root's, unset for none
  bool in_track = false;                     // inside the first trk
  bool in_segment = false;                   // inside a trkseg of it
  bool in_route = false;                     // inside the first rte
  bool track_seen = false;
  bool route_seen = false;
  int point_depth = -1;  // of the trkpt or rtept we are in, if any
  int ele_depth = -1;    // of that point's first ele, while in it
  bool ele_seen = false;
  std::string ele_text;

  std::vector<TrackPoint> track;
  std::vector<TrackPoint> route;

  int line() const { return xmlSAX2GetLineNumber(parser); }

  // Refuses the file with `reason` and stops the parse: nothing after it
  // can change the answer.
  void refuse(std::string reason) {
    if (refusal.empty()) refusal = std::move(reason);
    xmlStopParser(parser);
  }
  void refuse_at_line(const std::string& reason) {
    refuse(name + ":" + std::to_string(line()) + ": " + reason);
  }

  bool of_gpx(const xmlChar* uri) const {
    return gpx_namespace ? uri && view(uri) == *gpx_namespace : uri == nullptr;
  }

  void root(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
    std::string qualified = prefix ? std::string(view(prefix)) + ":" : std::string();
    qualified += view(local);
    if (view(local) != "gpx") {
      refuse(name + ": not a GPX file: its root element is <" + qualified + ">");
      return;
    }
    if (uri) {
      const std::string_view given = view(uri);
      if (std::none_of(std::begin(kGpxNamespaces), std::end(kGpxNamespaces),
                       [&](const char* ns) { return given == ns; })) {
        refuse(name + ": not a GPX file: its root element <" + qualified +
               "> is of the namespace " + std::string(given));
        return;
      }
      gpx_namespace = std::string(given);
    }
  }

  // lat="..." or lon="..." of a point; nullopt after refusing the file.
  std::optional<double> coordinate(const xmlChar** attributes, int count, std::string_view which,
                                   double limit) {
    for (int i = 0; i < count; ++i) {
      const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value, value's end
      if (a[2] != nullptr || view(a[0]) != which) continue;
      const std::string_view text = view(a[3], static_cast<std::size_t>(a[4] - a[3]));
      const std::optional<double> value = decimal(text);
      if (!value) {
        refuse_at_line("a point without a readable " + std::string(which) + ": '" + shown(text) +
                       "' is no decimal number");
        return std::nullopt;
      }
      if (*value < -limit || *value > limit) {
        refuse_at_line("a point without a readable " + std::string(which) + ": " + shown(text) +
                       " lies outside " + std::to_string(static_cast<int>(-limit)) + " to " +
                       std::to_string(static_cast<int>(limit)));
        return std::nullopt;
      }
      return value;
    }
    refuse_at_line("a point without a readable " + std::string(which) + ": it has none");
    return std::nullopt;
  }

  void point(int at, const xmlChar** attributes, int count, std::vector<TrackPoint>* into) {
    const std::optional<double> lat = coordinate(attributes, count, "lat", 90);
    if (!lat) return;
    const std::optional<double> lon = coordinate(attributes, count, "lon", 180);
    if (!lon) return;
    into->push_back({*lat, *lon, {}});
    point_depth = at;
    ele_seen = false;
  }

  void start(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int count,
             const xmlChar** attributes) {
    // libxml2 goes on after an error that is no fatal one (a prefix without
    // a namespace): the next element stops it.
    if (!refusal.empty()) return xmlStopParser(parser);
    const int at = depth++;
    if (at == 0) return root(local, prefix, uri);
    if (!of_gpx(uri)) return;
    const std::string_view element = view(local);
    if (at == 1 && element == "trk" && !track_seen) {
      in_track = track_seen = true;
      route.clear();  // a track, wherever it comes, wins over a route
    } else if (at == 1 && element == "rte" && !route_seen && !track_seen) {
      in_route = route_seen = true;
    } else if (at == 2 && in_track && element == "trkseg") {
      in_segment = true;
    } else if ((at == 3 && in_segment && element == "trkpt") ||
               (at == 2 && in_route && element == "rtept")) {
      point(at, attributes, count, in_route ? &route : &track);
    } else if (point_depth >= 0 && at == point_depth + 1 && element == "ele" && !ele_seen) {
      ele_depth = at;
      ele_seen = true;
      ele_text.clear();
    }
  }

  void end() {
    if (!refusal.empty()) return;
    const int at = --depth;
    if (at == ele_depth) {
      ele_depth = -1;
      const std::optional<double> ele = decimal(ele_text);
      if (!ele) {
        refuse_at_line("a point without a readable ele: '" + shown(ele_text) +
                       "' is no decimal number");
      } else if (*ele < kLowestEle || *ele > kHighestEle) {
        refuse_at_line("a point without a readable ele: " + shown(ele_text) + " lies outside " +
                       std::to_string(static_cast<int>(kLowestEle)) + " to " +
                       std::to_string(static_cast<int>(kHighestEle)) + " m");
      } else {
        (in_route ? route : track).back().ele = *ele;
      }
    } else if (at == point_depth) {
      point_depth = -1;
    } else if (in_segment && at == 2) {
      in_segment = false;
    } else if ((in_track || in_route) && at == 1) {
      in_track = in_route = false;
    }
  }

  void text(const xmlChar* s, int n) {
    if (ele_depth >= 0) ele_text.append(view(s, static_cast<std::size_t>(n)));
  }

  // libxml2's own reports: the first error is the refusal, its warnings
  // are not for the user. The parser is not stopped from here, in the
  // middle of its work: stopping frees the input it may still be reading.
  // After an error that breaks the file it calls nothing more but this.
  void report(const xmlError* e) {
    if (e->level < XML_ERR_ERROR || !refusal.empty()) return;
    std::string message = e->message ? e->message : "an error without a message";
    while (!message.empty() && blank(message.back())) message.pop_back();
    // Some run on to a second line: "Input is not proper UTF-8, indicate
    // encoding !\nBytes: 0xFF 0xFE 0x3C 0x2F".
    std::replace(message.begin(), message.end(), '\n', ' ');
    refusal = name + ":" + std::to_string(e->line) + ": not well-formed XML: " + message;
  }
};

GpxRead& state(void* user) { return *static_cast<GpxRead*>(user); }

xmlSAXHandler gpx_handler() {
  xmlSAXHandler h;
  std::memset(&h, 0, sizeof h);
  h.initialized = XML_SAX2_MAGIC;
  h.startElementNs = [](void* user, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
                        int, const xmlChar**, int count, int, const xmlChar** attributes) {
    state(user).start(local, prefix, uri, count, attributes);
  };
  h.endElementNs = [](void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    state(user).end();
  };
  h.characters = [](void* user, const xmlChar* s, int n) { state(user).text(s, n); };
  h.cdataBlock = h.characters;
  // A document type declaration could declare entities whose expansion
  // grows without bound: the parse stops at its start, before reading any
  // of it. A GPX file has none.
  h.internalSubset = [](void* user, const xmlChar* root, const xmlChar*, const xmlChar*) {
    state(user).refuse_at_line("a document type declaration (<!DOCTYPE " + std::string(view(root)) +
                               ">), which a GPX file does not have and which is not read");
  };
  // `auto`: libxml2 passes the error as const from 2.12 on, and not before.
  h.serror = [](void* user, auto* e) { state(user).report(e); };
  return h;
}

// Frees the parser on every way out.
struct ParserOwner {
  xmlParserCtxtPtr parser;
  ~ParserOwner() { xmlFreeParserCtxt(parser); }
};

}  // namespace

std::optional<std::vector<TrackPoint>> read_gpx(const std::string& bytes, const std::string& name,
                                                std::string* err) {
  // libxml2 makes no parser for no bytes, and counts them in an int.
  if (bytes.empty()) {
    *err = name + ": not a GPX file: it is empty";
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *err = name + ": too large to read: " + std::to_string(bytes.size()) + " bytes";
    return std::nullopt;
  }
  xmlInitParser();
  ParserOwner owner{xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()))};
  if (owner.parser == nullptr) {
    *err = name + ": the XML parser could not be made";
    return std::nullopt;
  }
  GpxRead read;
  read.name = name;
  read.parser = owner.parser;
  *owner.parser->sax = gpx_handler();
  owner.parser->userData = &read;
  // No network and no external DTD: nothing is fetched. Entities are not
  // substituted, and a DTD is refused above before any is declared. No
  // XML_PARSE_HUGE either: a document read from memory may be as long as it
  // likes without it (only a single text or name is held to 10 MB), and it
  // would lift the guard against entities that grow without bound too.
  xmlCtxtUseOptions(owner.parser, XML_PARSE_NONET);
  xmlParseDocument(owner.parser);
  if (read.refusal.empty() && !owner.parser->wellFormed) {
    // An error libxml2 did not report through the handler.
    read.refusal = name + ":" + std::to_string(read.line()) + ": not well-formed XML";
  }
  if (!read.refusal.empty()) {
    *err = read.refusal;
    return std::nullopt;
  }
  return read.track_seen ? std::move(read.track) : std::move(read.route);
}

}  // namespace scengen
