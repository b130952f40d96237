#include "import/gpx_track.h"

#include <gtest/gtest.h>
