#include "report/page_scripts.h"

#include "report/sha256.h"

namespace scengen {
namespace {

// The scripts hold no '<' or '&' outside the CDATA section's markers, for
// readers that take the page as XML without CDATA support.
constexpr std::string_view kZoom = R"JS(//<![CDATA[
)JS"
                                   R"JS(//]]>)JS";

constexpr std::string_view kReload = R"JS(//<![CDATA[
(function () {
  if (location.protocol !== "http:") return;
  var key = "scengen-scroll:" + location.pathname;
  var kept = sessionStorage.getItem(key);
  if (kept) {
    sessionStorage.removeItem(key);
    var at = kept.split(",");
    window.scrollTo(Number(at[0]), Number(at[1]));
  }
  var events = new EventSource("/events");
  events.addEventListener("reload", function () {
    sessionStorage.setItem(key, window.scrollX + "," + window.scrollY);
    location.reload();
  });
})();
//]]>)JS";

std::string hash_source(std::string_view script) {
  return "'sha256-" + sha256_base64(script) + "'";
}

}  // namespace

std::string_view zoom_script() { return kZoom; }
std::string_view reload_script() { return kReload; }

std::string content_security_policy(bool live) {
  std::string policy =
      "default-src 'none'; style-src 'unsafe-inline'; script-src " + hash_source(kZoom);
  if (live) policy += " " + hash_source(kReload) + "; connect-src 'self'";
  return policy;
}

std::string script_elements(bool live) {
  std::string out = "<script>" + std::string(kZoom) + "</script>";
  if (live) out += "<script>" + std::string(kReload) + "</script>";
  return out;
}

}  // namespace scengen
