#include "import/curve_fit.h"

#include <gtest/gtest.h>
