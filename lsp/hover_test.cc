#include "lsp/hover.h"

#include <gtest/gtest.h>
