#include "lsp/document_symbols.h"

#include <gtest/gtest.h>
