/*
 * Tests read_gpx against two tables of cases: documents that must read, each compared as text with
 * the points expected, and documents that must be refused, each compared with the exact message
 * left in err. points_of turns a list of points into lines of text, so one comparison checks the
 * whole list and a mismatch shows which point and which field differ. Each case runs under
 * SCOPED_TRACE, so a failure names the case it came from. Every read passes the same file name,
 * which is why each expected message begins with it.
 */
#include "import/gpx_track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace scengen {
namespace {

// "lat lon ele" for each point, "-" for no ele; nine digits, so that a
// coordinate read wrong in its last place shows.
std::string points_of(const std::vector<TrackPoint>& points) {
  // Each point becomes one line, "lat lon ele", so the expected strings in the first table can be
  // written as literals and compared whole.
  std::string out;
  for (const TrackPoint& p : points) {
    // "%.9g" of a double is at most 16 characters (sign, nine digits, point, "e", exponent sign
    // and three digits), so two of them with their blanks always fit in 96 and snprintf never
    // truncates.
    char line[96];
    std::snprintf(line, sizeof line, "%.9g %.9g ", p.lat, p.lon);
    out += line;
    // An absent height prints as "-", never as 0, so a point without ele cannot pass for one at
    // sea level, and the case with heights on some points only checks exactly which points got
    // one.
    if (p.ele) {
      std::snprintf(line, sizeof line, "%.9g", *p.ele);
      out += line;
    } else {
      out += "-";
    }
    // The newline closes every point, the last one too, which the expected strings must end with;
    // an empty list gives the empty string.
    out += "\n";
  }
  return out;
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The 1.1 namespace as a default namespace, so unprefixed elements after it are GPX's and of_gpx
// accepts them.
const std::string kGpx11 =
    "<gpx version=\"1.1\" creator=\"scengen test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

TEST(GpxTrack, ReadsTheFirstTrackOrElseTheFirstRoute) {
  // `what` only names the case in the trace; the read's result is checked through `points`, the
  // text points_of should give.
  const struct {
    const char* what;
    std::string gpx;
    std::string points;
  } cases[] = {
      {"a track of two segments, in order, with what is no point passed over",
       kHead + kGpx11 +
           "<metadata><name>Valdrena</name></metadata>\n"
           "<wpt lat=\"1\" lon=\"1\"><ele>1</ele></wpt>\n"
           "<trk><name>Valdrena - Pievelunga</name>\n"
           "<trkseg>\n"
           "<trkpt lat=\"45.0712345\" lon=\"9.1234567\"><ele>312.4</ele>"
           "<time>2026-05-01T10:00:00Z</time></trkpt>\n"
           "<trkpt lat=\"45.0713\" lon=\"9.1235\"><ele>312.9</ele></trkpt>\n"
           "</trkseg>\n"
           "<trkseg><trkpt lat=\"45.0714\" lon=\"9.1236\"><ele>313.5</ele></trkpt></trkseg>\n"
           "</trk></gpx>\n",
       "45.0712345 9.1234567 312.4\n45.0713 9.1235 312.9\n45.0714 9.1236 313.5\n"},
      {"a route when there is no track",
       kHead + kGpx11 +
           "<rte><name>Pievelunga</name><rtept lat=\"-33.5\" lon=\"-70.25\"><ele>8</ele></rtept>"
           "<rtept lat=\"-33.6\" lon=\"-70.5\"><ele>9</ele></rtept></rte>\n"
           "<rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>",
       "-33.5 -70.25 8\n-33.6 -70.5 9\n"},
      {"a route and a track: the track, though the route comes first",
       kHead + kGpx11 +
           "<rte><rtept lat=\"1\" lon=\"1\"/><rtept lat=\"2\" lon=\"2\"/></rte>\n"
           "<trk><trkseg><trkpt lat=\"45\" lon=\"9\"/><trkpt lat=\"45.001\" lon=\"9\"/></trkseg>"
           "</trk>\n<rte><rtept lat=\"3\" lon=\"3\"/></rte></gpx>",
       "45 9 -\n45.001 9 -\n"},
      {"only the first track, and a later one is not read at all",
       kHead + kGpx11 +
           "<trk><trkseg><trkpt lat=\"45\" lon=\"9\"/></trkseg></trk>\n"
           "<trk><trkseg><trkpt lat=\"95\" lon=\"9\"/></trkseg></trk></gpx>",
       "45 9 -\n"},
      {"heights on some points only",
       kHead + kGpx11 +
           "<trk><trkseg><trkpt lat=\"45\" lon=\"9\"><ele>100</ele></trkpt>"
           "<trkpt lat=\"45.001\" lon=\"9\"></trkpt>"
           "<trkpt lat=\"45.002\" lon=\"9\"><ele>-2.5</ele></trkpt></trkseg></trk></gpx>",
       "45 9 100\n45.001 9 -\n45.002 9 -2.5\n"},
      {"GPX 1.0's namespace",
       kHead + "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\"><trk><trkseg>"
               "<trkpt lat=\"46.5\" lon=\"11.25\"><ele>1200</ele></trkpt></trkseg></trk></gpx>",
       "46.5 11.25 1200\n"},
      {"no namespace, and no XML declaration",
       "<gpx><rte><rtept lat=\"46.5\" lon=\"11.25\"/></rte></gpx>", "46.5 11.25 -\n"},
      {"a prefix for GPX's namespace",
       "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
       "<g:trkpt lat=\"1\" lon=\"2\"><g:ele>3</g:ele></g:trkpt></g:trkseg></g:trk></g:gpx>",
       "1 2 3\n"},
      {"elements of other namespaces are not GPX's, even of the same names",
       kHead + kGpx11 +
           "<trk><trkseg><trkpt lat=\"45\" lon=\"9\"><extensions xmlns:x=\"urn:x\">"
           "<x:ele>alta</x:ele></extensions></trkpt>"
           "<x:trkpt xmlns:x=\"urn:x\" lat=\"0\" lon=\"0\"/></trkseg></trk></gpx>",
       "45 9 -\n"},
      {"numbers with blanks, a plus sign, an exponent, a character reference, in CDATA",
       kHead + kGpx11 +
           "<trk><trkseg><trkpt lat=\" +45.5 \" lon=\"9.&#50;5\"><ele>\n  <![CDATA[1.25e2]]>\n"
           "</ele></trkpt></trkseg></trk></gpx>",
       "45.5 9.25 125\n"},
      {"only the first ele of a point",
       kHead + kGpx11 +
           "<trk><trkseg><trkpt lat=\"45\" lon=\"9\"><ele>10</ele><ele>20</ele></trkpt></trkseg>"
           "</trk></gpx>",
       "45 9 10\n"},
      {"ISO-8859-1, as its declaration says",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<gpx><trk><name>Pi\xe8velunga</name>"
       "<trkseg><trkpt lat=\"45\" lon=\"9\"/></trkseg></trk></gpx>",
       "45 9 -\n"},
      {"an empty track: no points, which is for later to refuse",
       kHead + kGpx11 + "<trk><trkseg/></trk><rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>", ""},
  };
  // Every case is read independently with a fresh err, so one case's refusal cannot leak into the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    const auto points = read_gpx(c.gpx, "Valdrena.gpx", &err);
    // ASSERT_TRUE returns from the whole test on the first case that is refused, printing its err;
    // the later cases then go unchecked, and the dereference below relies on the read having
    // succeeded.
    ASSERT_TRUE(points) << err;
    EXPECT_EQ(points_of(*points), c.points);
  }
}

// Refusals are checked by their whole message, name, line and wording, since read_gpx reports only
// the first reason and that one line is all the user sees.
TEST(GpxTrack, RefusesWhatIsNoGpxOrHasAnUnreadablePoint) {
  const std::string point = kHead + kGpx11 + "<trk><trkseg>\n";
  // The closing tags make the document well-formed after the point, so each case fails only for
  // the fault it holds; the premature-end case leaves this out on purpose.
  const std::string end = "\n</trkseg></trk></gpx>\n";
  const struct {
    std::string gpx;
    std::string err;
  } cases[] = {
      {"", "Valdrena.gpx: not a GPX file: it is empty"},
      {kHead + "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document/></kml>",
       "Valdrena.gpx: not a GPX file: its root element is <kml>"},
      {"<k:kml xmlns:k=\"http://www.opengis.net/kml/2.2\"/>",
       "Valdrena.gpx: not a GPX file: its root element is <k:kml>"},
      {"<gpx xmlns=\"http://www.opengis.net/kml/2.2\"/>",
       "Valdrena.gpx: not a GPX file: its root element <gpx> is of the namespace "
       "http://www.opengis.net/kml/2.2"},
      {point + "<trkpt lat=\"45\" lon=\"9\">\n<trkpt lat=\"45\" lon=\"9\"/>" + end,
       "Valdrena.gpx:6: not well-formed XML: Opening and ending tag mismatch: trkpt line 4 and "
       "trkseg"},
      {point + "<trkpt lat=\"45\" lon=\"9\"/>\n</trkseg></trk>\n",
       "Valdrena.gpx:6: not well-formed XML: Premature end of data in tag gpx line 2"},
      // An error libxml2 reads on after: the next element stops it.
      {point + "<trkpt lat=\"45\" lon=\"9\"><x:ele>1</x:ele><ele>2</ele></trkpt>" + end,
       "Valdrena.gpx:4: not well-formed XML: Namespace prefix x on ele is not defined"},
      {point + "<trkpt lat=\"45\" lon=\"9\"><ele>&metri;</ele></trkpt>" + end,
       "Valdrena.gpx:4: not well-formed XML: Entity 'metri' not defined"},
      {point + "<trkpt lat=\"45\" lon=\"9\"><name>Pi\xe8velunga</name></trkpt>" + end,
       "Valdrena.gpx:4: not well-formed XML: Input is not proper UTF-8, indicate encoding ! "
       "Bytes: 0xE8 0x76 0x65 0x6C"},
      // Entities that grow without bound are never declared.
      {kHead +
           "<!DOCTYPE gpx [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;\">\n]>\n"
           "<gpx>&b;</gpx>",
       "Valdrena.gpx:2: a document type declaration (<!DOCTYPE gpx>), which a GPX file does not "
       "have and which is not read"},
      {point + "<trkpt lon=\"9\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lat: it has none"},
      {point + "<trkpt lat=\"45\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lon: it has none"},
      {point + "<trkpt lat=\"45,07\" lon=\"9\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lat: '45,07' is no decimal number"},
      {point + "<trkpt lat=\"45\" lon=\"nan\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lon: 'nan' is no decimal number"},
      {point + "<trkpt lat=\"90.5\" lon=\"9\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lat: 90.5 lies outside -90 to 90"},
      {point + "<trkpt lat=\"45\" lon=\"-180.25\"/>" + end,
       "Valdrena.gpx:4: a point without a readable lon: -180.25 lies outside -180 to 180"},
      {point + "<trkpt lat=\"45\" lon=\"9\">\n<ele>alta</ele>\n</trkpt>" + end,
       "Valdrena.gpx:5: a point without a readable ele: 'alta' is no decimal number"},
      {point + "<trkpt lat=\"45\" lon=\"9\"><ele></ele></trkpt>" + end,
       "Valdrena.gpx:4: a point without a readable ele: '' is no decimal number"},
      {point + "<trkpt lat=\"45\" lon=\"9\"><ele>12000</ele></trkpt>" + end,
       "Valdrena.gpx:4: a point without a readable ele: 12000 lies outside -11000 to 9000 m"},
      // A quoted value stays one line and short.
      {point +
           "<trkpt lat=\"45\" lon=\"9\"><ele>12 metri&#10;sul livello del mare, all'incirca"
           "</ele></trkpt>" +
           end,
       "Valdrena.gpx:4: a point without a readable ele: '12 metri sul livello del mare, "
       "all'incir...'"
       " is no decimal number"},
  };
  // The cases have no description, so the document itself is the trace; long ones are printed
  // whole.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gpx);
    std::string err;
    // EXPECT_FALSE does not stop the loop: err starts empty and read_gpx writes it only on
    // refusal, so a document that reads shows both as this failure and as an empty err below.
    EXPECT_FALSE(read_gpx(c.gpx, "Valdrena.gpx", &err));
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
}  // namespace scengen
