#include "lsp/semantic_tokens.h"

#include <gtest/gtest.h>
