#pragma once

// The page's two small scripts, as they stand between <script> and
// </script>, and the content security policy that allows them by their
// digests and nothing else. Each is wrapped in a commented-out CDATA
// section, so that the page stays well-formed XML.

#include <string>
#include <string_view>

namespace scengen {

// Zoom and pan of the map and the profile, the button back to the whole
// line, and labels placed for the zoom shown. Every report has it.
std::string_view zoom_script();

// The watch's: a server-sent-events connection to /events?page=N, N the
// page's number from its Server-Timing "page", and a reload at each
// "reload" event that keeps the scroll position through any run of reloads
// (the zoom script keeps the zoom). A hidden page closes the connection and
// opens it again when shown. Only a served page, one whose address is
// http:, connects.
std::string_view reload_script();

// The policy's content: nothing loaded from anywhere, inline styles, the
// zoom script, and with `live` the reload script and connections back to
// the server.
std::string content_security_policy(bool live);

// The scripts' elements, for the end of the body.
std::string script_elements(bool live);

}  // namespace scengen
