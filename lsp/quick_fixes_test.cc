#include "lsp/quick_fixes.h"

#include <gtest/gtest.h>
