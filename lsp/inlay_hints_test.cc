#include "lsp/inlay_hints.h"

#include <gtest/gtest.h>
