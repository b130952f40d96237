/*
 * Holds the page's two scripts as raw string constants and builds, from those same constants, both
 * the script elements that carry them and a content security policy that allows each by the
 * SHA-256 digest of its exact bytes. Both outputs read one source, so editing a script's text
 * changes its digest with it. The browser runs an element only when its text matches a listed
 * digest byte for byte. For this reason `live` must be the same in both calls for one page.
 */
#include "report/page_scripts.h"

#include "report/sha256.h"

namespace scengen {
namespace {

// Each script is the text of its element as it stands: its digest is
// taken over exactly these bytes.
constexpr std::string_view kZoom = R"JS(//<![CDATA[
// Zoom and pan of the map and the profile. Without this script the page
// reads and prints as drawn; with it, the wheel, a drag or the keys
// (+ - arrows 0) zoom and move, a button returns to the whole line, and
// the labels are placed anew for the part shown.
(function () {
  "use strict";
  var NS = "http://www.w3.org/2000/svg";
  var MAX_ZOOM = 400;
  var store = "scengen-zoom:" + location.pathname;
  var kept = {};
  try {
    kept = JSON.parse(sessionStorage.getItem(store) || "{}") || {};
  } catch (e) {
    kept = {};
  }

  function make(name, attrs, parent) {
    var e = document.createElementNS(NS, name);
    Object.keys(attrs).forEach(function (k) {
      e.setAttribute(k, attrs[k]);
    });
    if (parent) parent.appendChild(e);
    return e;
  }
  function num(e, name) {
    return Number(e.getAttribute(name));
  }
  function fixed(v) {
    return (Math.round(v * 1000) / 1000).toString();
  }
  // 1, 2 or 5 times a power of ten: the smallest at least `raw`.
  function niceStep(raw) {
    var p = Math.pow(10, Math.floor(Math.log10(raw)));
    return [1, 2, 5, 10].map(function (f) { return f * p; })
        .filter(function (v) { return v >= raw; })[0];
  }
  // The same, the largest at most `limit`.
  function niceBelow(limit) {
    var p = Math.pow(10, Math.floor(Math.log10(limit)));
    return [5, 2, 1].map(function (f) { return f * p; })
        .filter(function (v) { return v <= limit; })[0] || p;
  }
  function kmText(km) {
    return String(Math.round(km * 1000) / 1000);
  }
  function distanceText(m) {
    return m >= 1000 ? kmText(m / 1000) + " km" : String(Math.round(m * 1000) / 1000) + " m";
  }

  // Labels kept `gap` apart along one axis, as the page's own layout does.
  function spread(wanted, gap, lo, hi) {
    var order = wanted.map(function (w, i) { return i; });
    order.sort(function (a, b) { return wanted[a] - wanted[b] || a - b; });
    var at = wanted.slice(), k;
    for (k = 0; k < order.length; ++k) {
      var lowest = k === 0 ? lo : at[order[k - 1]] + gap;
      at[order[k]] = Math.max(Math.min(Math.max(wanted[order[k]], lo), hi), lowest);
    }
    for (k = order.length - 1; k >= 0; --k) {
      var highest = k === order.length - 1 ? hi : at[order[k + 1]] - gap;
      at[order[k]] = Math.min(at[order[k]], highest);
    }
    for (k = 0; k < order.length; ++k) {
      var floor = k === 0 ? lo : at[order[k - 1]] + gap;
      at[order[k]] = Math.max(at[order[k]], floor);
    }
    return at;
  }

  // One zoomable drawing: the view is a scale s and a shift (tx, ty) of
  // the drawing's units, kept so that the drawing always fills its frame
  // (x0..x1 by y0..y1). `sideways` zooms the distance axis only.
  function Zoom(svg, name, frame, sideways, draw) {
    var view = { s: 1, tx: 0, ty: 0 };
    var was = kept[name];
    if (was && was.s >= 1 && was.s <= MAX_ZOOM) view = { s: was.s, tx: was.tx, ty: was.ty };

    function clamp() {
      view.s = Math.min(Math.max(view.s, 1), MAX_ZOOM);
      var lo = frame.x1 - view.s * frame.x1, hi = frame.x0 - view.s * frame.x0;
      view.tx = Math.min(Math.max(view.tx, lo), hi);
      if (sideways) {
        view.ty = 0;
      } else {
        lo = frame.y1 - view.s * frame.y1;
        hi = frame.y0 - view.s * frame.y0;
        view.ty = Math.min(Math.max(view.ty, lo), hi);
      }
    }
    function apply() {
      clamp();
      draw(view);
      reset.disabled = view.s === 1;
      kept[name] = view;
      try {
        sessionStorage.setItem(store, JSON.stringify(kept));
      } catch (e) {
        // a page without storage keeps its zoom until it is reloaded
      }
    }
    function toDrawing(event) {
      var p = svg.createSVGPoint();
      p.x = event.clientX;
      p.y = event.clientY;
      return p.matrixTransform(svg.getScreenCTM().inverse());
    }
    function zoomAt(x, y, factor) {
      var s = Math.min(Math.max(view.s * factor, 1), MAX_ZOOM);
      if (s === view.s) return false;
      view.tx = x - (x - view.tx) * s / view.s;
      view.ty = sideways ? 0 : y - (y - view.ty) * s / view.s;
      view.s = s;
      apply();
      return true;
    }

    var bar = document.createElement("p");
    bar.className = "zoombar";
    var reset = document.createElement("button");
    reset.type = "button";
    reset.textContent = "whole line";
    reset.addEventListener("click", function () {
      view = { s: 1, tx: 0, ty: 0 };
      apply();
    });
    bar.appendChild(reset);
    bar.appendChild(document.createTextNode(
        " zoom with the wheel or + and \u2212, move by dragging or with the arrow keys, 0 for the whole line"));
    svg.parentNode.insertBefore(bar, svg);

    svg.classList.add("zoomable");
    svg.setAttribute("tabindex", "0");
    svg.addEventListener("wheel", function (event) {
      var p = toDrawing(event);
      if (zoomAt(p.x, p.y, Math.exp(-event.deltaY * 0.002))) event.preventDefault();
    }, { passive: false });
    var drag = null;
    svg.addEventListener("pointerdown", function (event) {
      if (event.button !== 0) return;
      drag = toDrawing(event);
      svg.setPointerCapture(event.pointerId);
    });
    svg.addEventListener("pointermove", function (event) {
      if (!drag) return;
      var p = toDrawing(event);
      view.tx += p.x - drag.x;
      view.ty += p.y - drag.y;
      drag = p;
      apply();
    });
    function endDrag() {
      drag = null;
    }
    svg.addEventListener("pointerup", endDrag);
    svg.addEventListener("pointercancel", endDrag);
    svg.addEventListener("keydown", function (event) {
      var cx = (frame.x0 + frame.x1) / 2, cy = (frame.y0 + frame.y1) / 2;
      var dx = (frame.x1 - frame.x0) / 8, dy = (frame.y1 - frame.y0) / 8;
      var key = event.key;
      if (key === "+" || key === "=") zoomAt(cx, cy, 1.5);
      else if (key === "-" || key === "_") zoomAt(cx, cy, 1 / 1.5);
      else if (key === "0" || key === "Home") reset.click();
      else if (key === "ArrowLeft") view.tx += dx, apply();
      else if (key === "ArrowRight") view.tx -= dx, apply();
      else if (key === "ArrowUp" && !sideways) view.ty += dy, apply();
      else if (key === "ArrowDown" && !sideways) view.ty -= dy, apply();
      else return;
      event.preventDefault();
    });
    apply();
  }

  // The map: the track and its spans scale as one; every mark with a
  // point (data-x, data-y) moves with its point; labels are placed beside
  // their points where they find room, the first ranks first.
  function zoomMap(svg) {
    var box = svg.viewBox.baseVal;
    var group = svg.querySelector("g.zoom");
    var marks = Array.prototype.slice.call(svg.querySelectorAll("[data-x]:not(.col)"));
    var layer = make("g", { "class": "placed" }, svg);
    var labels = Array.prototype.slice.call(svg.querySelectorAll("text.col")).map(function (t) {
      var copy = t.cloneNode(true);
      copy.setAttribute("class", "lbl halo");
      copy.removeAttribute("text-anchor");
      layer.appendChild(copy);
      return { text: copy, x: num(t, "data-x"), y: num(t, "data-y"), rank: num(t, "data-rank"),
               width: copy.getComputedTextLength() };
    });
    labels.sort(function (a, b) { return a.rank - b.rank; });
    Array.prototype.forEach.call(svg.querySelectorAll(".col"), function (e) {
      e.style.display = "none";
    });
    var scale = num(svg, "data-scale");
    var bar = svg.querySelector("g.scalebar");
    var barPath = bar ? bar.querySelector("path") : null;
    var barText = bar ? bar.querySelector("text") : null;
    var barX = barText ? num(barText, "x") : 0, barY = barText ? num(barText, "y") - 16 : 0;
    var ends = Array.prototype.slice.call(svg.querySelectorAll("text.end-name"));

    function draw(v) {
      group.setAttribute("transform", "translate(" + fixed(v.tx) + " " + fixed(v.ty) + ") scale(" +
                         fixed(v.s) + ")");
      marks.forEach(function (m) {
        var x = num(m, "data-x"), y = num(m, "data-y");
        m.setAttribute("transform", "translate(" + fixed(v.tx + (v.s - 1) * x) + " " +
                       fixed(v.ty + (v.s - 1) * y) + ")");
      });
      // Taken: the rectangles of the labels placed so far, and the ends'.
      var taken = ends.map(function (e) {
        var b = e.getBBox(), m = e.transform.baseVal.consolidate();
        var dx = m ? m.matrix.e : 0, dy = m ? m.matrix.f : 0;
        return { x0: b.x + dx, y0: b.y + dy, x1: b.x + b.width + dx, y1: b.y + b.height + dy };
      });
      function free(r) {
        if (r.x0 < box.x + 2 || r.y0 < box.y + 2 || r.x1 > box.x + box.width - 2 ||
            r.y1 > box.y + box.height - 2) return false;
        return taken.every(function (t) {
          return r.x1 < t.x0 || r.x0 > t.x1 || r.y1 < t.y0 || r.y0 > t.y1;
        });
      }
      var shown = 0;
      labels.forEach(function (l) {
        var px = v.tx + v.s * l.x, py = v.ty + v.s * l.y, h = 11, w = l.width;
        var spots = [[px + 7, py + 4], [px - 7 - w, py + 4], [px + 4, py - 8], [px + 4, py + 16],
                     [px - 4 - w, py - 8], [px - 4 - w, py + 16]];
        l.text.style.display = "none";
        for (var i = 0; i < spots.length; ++i) {
          var r = { x0: spots[i][0] - 1, y0: spots[i][1] - h + 1, x1: spots[i][0] + w + 1,
                    y1: spots[i][1] + 3 };
          if (free(r)) {
            taken.push(r);
            l.text.setAttribute("x", fixed(spots[i][0]));
            l.text.setAttribute("y", fixed(spots[i][1]));
            l.text.style.display = "";
            ++shown;
            return;
          }
        }
      });
      svg.setAttribute("data-labels-shown", String(shown));
      if (barPath && scale > 0) {
        var metres = niceBelow(160 / (scale * v.s));
        var w = metres * scale * v.s;
        barPath.setAttribute("d", "M" + barX + "," + (barY - 5) + " L" + barX + "," + barY + " L" +
                             fixed(barX + w) + "," + barY + " L" + fixed(barX + w) + "," + (barY - 5));
        barText.textContent = distanceText(metres);
      }
    }
    return Zoom(svg, "map", { x0: box.x, y0: box.y, x1: box.x + box.width, y1: box.y + box.height },
                false, draw);
  }

  // The profile: the distance axis scales; texts and marks keep their
  // size, the km grid is drawn anew, and the stations' labels spread
  // again among those shown.
  function zoomProfile(svg) {
    var left = num(svg, "data-left"), right = num(svg, "data-right");
    var length = Math.max(num(svg, "data-length"), 1);
    var along = svg.querySelector("g.along");
    // What keeps its shape: the marks that stand at a point, and texts
    // not inside one.
    var upright = Array.prototype.slice.call(along.querySelectorAll("text, [data-x]"))
        .filter(function (e) { return !e.parentNode.closest("[data-x]"); });
    upright.forEach(function (e) {
      e.setAttribute("data-transform", e.getAttribute("transform") || "");
    });
    var grid = svg.querySelector("g.xgrid"), ticks = svg.querySelector("g.xticks");
    var gridLine = grid.querySelector("polyline"), tick = ticks.querySelector("text");
    var top = gridLine ? gridLine.points.getItem(0).y : 0;
    var bottom = gridLine ? gridLine.points.getItem(1).y : 0;
    var tickY = tick ? num(tick, "y") : 0;
    var stations = Array.prototype.slice.call(svg.querySelectorAll("g.stn-labels text")).map(
        function (t) {
          return { text: t, lead: t.previousElementSibling, x: num(t, "data-x"),
                   labelY: num(t, "y"), axisY: t.previousElementSibling.points.getItem(0).y };
        });

    function draw(v) {
      along.setAttribute("transform", "translate(" + fixed(v.tx) + " 0) scale(" + fixed(v.s) + " 1)");
      upright.forEach(function (e) {
        var x = e.hasAttribute("data-x") ? num(e, "data-x") : num(e, "x");
        e.setAttribute("transform", "translate(" + fixed(x) + " 0) scale(" + fixed(1 / v.s) +
                       " 1) translate(" + fixed(-x) + " 0) " + e.getAttribute("data-transform"));
      });
      // The km shown, and a grid line every so many of them.
      var metreAt = function (px) { return (px - v.tx - left * v.s) / (v.s * (right - left)) * length; };
      var xAt = function (m) { return v.tx + v.s * (left + (right - left) * m / length); };
      var from = Math.max(0, metreAt(left)), to = Math.min(length, metreAt(right));
      var step = niceStep((to - from) / 1000 / 10) * 1000;
      while (grid.firstChild) grid.removeChild(grid.firstChild);
      while (ticks.firstChild) ticks.removeChild(ticks.firstChild);
      for (var m = Math.ceil(from / step - 1e-9) * step; m <= to * (1 + 1e-9); m += step) {
        var gx = fixed(xAt(m));
        make("polyline", { "class": "grid", points: gx + "," + top + " " + gx + "," + bottom }, grid);
        make("text", { "class": "tick", x: gx, y: tickY, "text-anchor": "middle" }, ticks)
            .textContent = kmText(m / 1000);
      }
      // Stations' labels: those in view, spread; where there are more than
      // the axis has room for, every second, third … of them.
      var shown = stations.filter(function (st) {
        var sx = v.tx + v.s * st.x;
        return sx >= left - 0.01 && sx <= right + 0.01;
      });
      var room = Math.max(1, Math.floor((right - left) / 11) + 1);
      var every = Math.ceil(shown.length / room);
      shown = shown.filter(function (st, i) { return i % every === 0; });
      stations.forEach(function (st) {
        st.text.style.display = "none";
        st.lead.style.display = "none";
      });
      var at = spread(shown.map(function (st) { return v.tx + v.s * st.x; }), 11, left, right);
      shown.forEach(function (st, i) {
        var sx = fixed(v.tx + v.s * st.x), lx = fixed(at[i] + 4);
        st.lead.setAttribute("points", sx + "," + st.axisY + " " + sx + "," + (st.axisY + 4) + " " +
                             fixed(at[i]) + "," + (st.labelY - 6));
        st.text.setAttribute("x", lx);
        st.text.setAttribute("transform", "rotate(-90 " + lx + " " + st.labelY + ")");
        st.text.style.display = "";
        st.lead.style.display = "";
      });
    }
    var box = svg.viewBox.baseVal;
    return Zoom(svg, "profile", { x0: left, y0: box.y, x1: right, y1: box.y + box.height }, true,
                draw);
  }

  var map = document.querySelector("svg.map");
  if (map) zoomMap(map);
  var profile = document.querySelector("svg.profile");
  if (profile) zoomProfile(profile);
})();
//]]>)JS";

// The text runs from the first // to the closing //]]> with no newline before or after, and those
// exact bytes are hashed. Neither script may hold "]]>", which would end the CDATA section early,
// nor "</script", which would end the element in HTML, nor the raw string's closing delimiter. The
// listener is bound to the named event "reload", so only that event type reloads the page; a plain
// message event does nothing. The root element's data-live takes "connected", "waiting" or
// "hidden".
constexpr std::string_view kReload = R"JS(//<![CDATA[
// The served page hears the server's events and reloads itself at each
// page published, where it was. A page opened as a file reaches nothing.
(function () {
  "use strict";
  if (location.protocol !== "http:") return;
  var root = document.documentElement;
  var key = "scengen-scroll:" + location.pathname;

  // The number of this page, from the server's Server-Timing "page": the
  // events connection names it, and is told at once of a page published
  // since, even one published while this one was still on its way.
  var navigation = performance.getEntriesByType("navigation")[0] || {};
  var number = "";
  (navigation.serverTiming || []).forEach(function (t) {
    if (t.name === "page" && /^[0-9]+$/.test(t.description)) number = t.description;
  });

  // The page keeps its own place through a reload, whoever asks for it:
  // the browser's restoring comes at a time of its own, and may undo
  // ours or come after the next reload has begun. The place left stays
  // wanted until a page has reached it: a reload before then, or from a
  // page too short for it (one of diagnostics alone), keeps that place,
  // not wherever the page stands, so that the next page long enough
  // stands there again. A reader who scrolls elsewhere wants that.
  history.scrollRestoration = "manual";
  var wanted = null;
  if (navigation.type === "reload" || navigation.type === "back_forward") {
    try {
      wanted = JSON.parse(sessionStorage.getItem(key));
    } catch (e) {
      wanted = null;
    }
    if (!Array.isArray(wanted) || wanted.length !== 2) wanted = null;
  }
  var placed = null;  // where the last restore left the page
  function at(place) {
    return Math.abs(window.scrollX - place[0]) < 1 && Math.abs(window.scrollY - place[1]) < 1;
  }
  function restore() {
    if (!wanted) return;
    window.scrollTo(wanted[0], wanted[1]);
    placed = [window.scrollX, window.scrollY];
    if (at(wanted)) wanted = null;
  }
  restore();
  window.addEventListener("load", restore);
  window.addEventListener("scroll", function () {
    if (wanted && placed && !at(placed)) wanted = null;
  });
  window.addEventListener("pagehide", function () {
    try {
      sessionStorage.setItem(key, JSON.stringify(wanted || [window.scrollX, window.scrollY]));
    } catch (e) {
      // a page without storage comes back at its top
    }
  });

  var events = null;
  function reload() {
    // The connection is let go at once, for the reload to have it.
    hush();
    location.reload();
  }
  // data-live says, for whoever looks, whether the page hears the server.
  function listen() {
    if (events || document.visibilityState === "hidden") return;
    events = new EventSource("/events" + (number ? "?page=" + number : ""));
    events.addEventListener("open", function () {
      root.setAttribute("data-live", "connected");
    });
    events.addEventListener("error", function () {
      root.setAttribute("data-live", "waiting");
    });
    events.addEventListener("reload", reload);
  }
  function hush() {
    if (events) events.close();
    events = null;
  }
  // A browser holds at most six connections to one server, and a page
  // waiting for events holds one: a page out of sight lets its own go,
  // so that many tabs of it still load, and listens again, naming its
  // number, when shown, reloading at once if it missed a page.
  function seen() {
    if (document.visibilityState === "hidden") {
      hush();
      root.setAttribute("data-live", "hidden");
    } else {
      listen();
    }
  }
  document.addEventListener("visibilitychange", seen);
  seen();
})();
//]]>)JS";

// Turns a script's bytes into a CSP hash source: the base64 of its SHA-256 digest, prefixed by
// sha256- and wrapped in single quotes as the policy syntax requires. The digest covers exactly
// the string_view, including the //<![CDATA[ and //]]> lines. It therefore matches the element
// only if script_elements writes those same bytes between the tags, with nothing added or escaped.
std::string hash_source(std::string_view script) {
  return "'sha256-" + sha256_base64(script) + "'";
}

}  // namespace

// Returns a view of a constexpr constant with static storage, so the view stays valid for the
// whole run. The zoom script keeps the scale s within 1..400 and bounds the shift so the scaled
// drawing still covers its frame. For a frame 0..640 at s = 2, tx stays between 640 − 1280 = −640
// and 0. A view kept in sessionStorage whose s is outside 1..400 is ignored, and the drawing
// starts whole.
std::string_view zoom_script() { return kZoom; }
// The returned script connects only when location.protocol is exactly "http:", so a page served
// over https: or opened as file: never opens the event stream. Without a Server-Timing "page"
// entry whose description is all digits, it asks for /events with no page number.
std::string_view reload_script() { return kReload; }

// With live false the result is "default-src 'none'; style-src 'unsafe-inline'; script-src
// 'sha256-…'" holding the zoom digest. With live true the reload digest joins that same script-src
// list, and "; connect-src 'self'" follows. Since default-src 'none' leaves every unlisted kind of
// load blocked, the EventSource to /events can open only through connect-src 'self', on the page's
// own origin.
std::string content_security_policy(bool live) {
  // Nothing beyond inline styles and the hashed scripts is allowed. The drawings need no image
  // source because report_map writes them as inline SVG in the page itself.
  std::string policy =
      "default-src 'none'; style-src 'unsafe-inline'; script-src " + hash_source(kZoom);
  // The reload digest must come before "; connect-src". Appended after it, the digest would fall
  // into the connect-src list, and the browser would refuse the reload script. With live false the
  // page may open no connection at all.
  if (live) policy += " " + hash_source(kReload) + "; connect-src 'self'";
  return policy;
}

// Writes each script between bare tags with no escaping, since escaping would change the bytes and
// break the digest match. The commented CDATA wrapper is what keeps the page well-formed XML. The
// zoom script looks up svg.map and svg.profile the moment it runs, not on a later event. Its
// element must therefore come after both drawings, which the end of the body ensures.
std::string script_elements(bool live) {
  // Every page gets the zoom script, and the script needs certain elements in the drawings it
  // finds. In svg.map it needs g.zoom; in svg.profile it needs g.along, g.xgrid and g.xticks. It
  // uses each of these without checking, while the scale bar, the grid polyline and the tick text
  // may be absent. In the profile, each station label must directly follow its lead polyline,
  // which the script reads through previousElementSibling.
  std::string out = "<script>" + std::string(kZoom) + "</script>";
  // The reload element is written only when live, because the policy allows its digest only then.
  // Flags that differ between this call and content_security_policy would leave either a script
  // the browser refuses or a listed digest with no script.
  if (live) out += "<script>" + std::string(kReload) + "</script>";
  return out;
}

}  // namespace scengen
