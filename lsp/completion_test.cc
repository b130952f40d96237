#include "lsp/completion.h"

#include <gtest/gtest.h>
