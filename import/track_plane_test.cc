#include "import/track_plane.h"

#include <gtest/gtest.h>
