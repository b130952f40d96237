// scengen import seen from outside: the real program on GPX files in
// temporary folders.

#include "app/import_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/track_plane.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

Result scengen(const std::string& args, const std::filesystem::path& cwd) {
  return run(SCENGEN_EXE, args, cwd);
}

// A GPX 1.1 file of one track with these points, one to a line after the
// two lines of its head.
std::string gpx_of(const std::vector<TrackPoint>& points) {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"scengen test\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
      "<trk><name>Valdrena - Pievelunga</name><trkseg>\n";
  for (const TrackPoint& p : points) {
    char line[160];
    std::snprintf(line, sizeof line, "<trkpt lat=\"%.9f\" lon=\"%.9f\">", p.lat, p.lon);
    gpx += line;
    if (p.ele) {
      std::snprintf(line, sizeof line, "<ele>%.2f</ele>", *p.ele);
      gpx += line;
    }
    gpx += "</trkpt>\n";
  }
  return gpx + "</trkseg></trk></gpx>\n";
}

// Two kilometres out of Valdrena, straight on and then round a bend of
// 1000 m radius, climbing, a point every 100 m.
std::vector<TrackPoint> valdrena() {
  std::vector<TrackPoint> points;
  for (int i = 0; i <= 20; ++i) {
    const double east = i <= 10 ? 100.0 * i : 1000 + 1000 * std::sin((i - 10) / 10.0);
    const double north = i <= 10 ? 0 : 1000 * (1 - std::cos((i - 10) / 10.0));
    TrackPoint p = point_of_plane(45.5, 9.25, east, north);
    p.ele = 250 + 1.5 * i;
    points.push_back(p);
  }
  return points;
}

// Along the equator from longitude 0, at these longitudes: a degree is
// 111319.491 m, so that the messages' figures can be worked out by hand.
std::vector<TrackPoint> on_equator(const std::vector<double>& lons) {
  std::vector<TrackPoint> points;
  for (double lon : lons) points.push_back({0, lon, {}});
  return points;
}

TEST(ImportCommand, WritesTheLineTextAndSaysWhatItIs) {
  TempDir tmp;
  write_file(tmp / "Valdrena.gpx", gpx_of(valdrena()));
  const struct {
    std::string args;
    std::string text;  // where the text goes
  } cases[] = {
      {"import Valdrena.gpx", "Valdrena_linea.txt"},
      {"import Valdrena.gpx --scenario Pievelunga --out linee/nuove --from 0.5 --to=1.75",
       "linee/nuove/Pievelunga_linea.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = scengen(c.args, tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string name = std::filesystem::path(c.text).filename().string();
    EXPECT_EQ(r.out.rfind(name + ": ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
    EXPECT_TRUE(std::filesystem::exists(tmp / c.text));
  }
  EXPECT_EQ(list_dir(tmp.path()),
            (std::vector<std::string>{"Valdrena.gpx", "Valdrena_linea.txt", "linee"}));
}

// What stops it: exit status 2, one line, nothing written.
TEST(ImportCommand, WhatStopsIt) {
  TempDir tmp;
  std::string rotto = gpx_of(valdrena());
  // The first point, on line 3, is not closed: the track's end on line 24
  // does not match it.
  rotto.erase(rotto.find("</trkpt>\n<trkpt"), 8);
  write_file(tmp / "Rotto.gpx", rotto);
  write_file(tmp / "Mappa.gpx",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document/></kml>\n");
  write_file(tmp / "Punto.gpx", gpx_of({{45.5, 9.25, {}}}));
  // 0.0135 degrees: 1502.8 m.
  write_file(tmp / "Salto.gpx", gpx_of(on_equator({0, 0.004, 0.0175, 0.018})));
  // 1300 steps of 0.008 degrees: 10.4 degrees, 1157722.7 m.
  std::vector<double> lons;
  for (int i = 0; i <= 1300; ++i) lons.push_back(i * 0.008);
  write_file(tmp / "Lunga.gpx", gpx_of(on_equator(lons)));
  write_file(tmp / "Valdrena.gpx", gpx_of(valdrena()));
  write_file(tmp / "Pievelunga_linea.txt", "[generale]\r\n");
  const std::vector<std::string> inputs = list_dir(tmp.path());

  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {"import Rotto.gpx",
       "Rotto.gpx:24: not well-formed XML: Opening and ending tag mismatch: trkpt line 3 and "
       "trkseg"},
      {"import Mappa.gpx", "Mappa.gpx: not a GPX file: its root element is <kml>"},
      {"import Punto.gpx", "Punto.gpx: a track needs two points at least; this one has 1"},
      {"import Salto.gpx",
       "Salto.gpx: point 3 lies 1503 m from the one before: more than 1000 m, a gap in the track"},
      {"import Lunga.gpx", "Lunga.gpx: the track is 1157.7 km long: a line takes at most 1000 km"},
      {"import Lunga.gpx --from 100 --to 1101.5",
       "Lunga.gpx: the part from 100 to 1101.5 km is 1001.5 km long: a line takes at most 1000 "
       "km"},
      {"import Valdrena.gpx --from 2.5",
       "Valdrena.gpx: --from 2.5 km is not before the track's end: the track is 2.0 km long"},
      {"import Valdrena.gpx --scenario Pievelunga",
       "the text ./Pievelunga_linea.txt is there already, and import replaces no text: remove it "
       "or give another --out or --scenario"},
      {"import Nessuna.gpx", "cannot read Nessuna.gpx: No such file or directory"},
      {"import", "import needs the TRACK.gpx to read (see scengen --help)"},
      {"import Valdrena.gpx --from 1,5",
       "--from needs kilometres along the track, a decimal number such as 12.5, not '1,5' (see "
       "scengen --help)"},
      {"import Valdrena.gpx --to -1",
       "--to needs kilometres along the track, a decimal number such as 12.5, not '-1' (see "
       "scengen --help)"},
      {"import Valdrena.gpx --train R1",
       "option '--train' does not go with import (it is for: compile, report, decompile, watch) "
       "(see scengen --help)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = scengen(c.args, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "scengen: " + c.error + "\n");
  }
  EXPECT_EQ(list_dir(tmp.path()), inputs);
}

}  // namespace
}  // namespace scengen
