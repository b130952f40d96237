#include "lsp/signature_help.h"

#include <gtest/gtest.h>
