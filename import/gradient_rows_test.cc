#include "import/gradient_rows.h"

#include <gtest/gtest.h>
