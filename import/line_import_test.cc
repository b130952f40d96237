#include "import/line_import.h"

#include <gtest/gtest.h>
