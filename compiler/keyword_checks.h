#pragma once

// The warnings about keyword items: an item that matches no keyword (with
// the values after it folded in, and the nearest keyword as a note), a
// keyword of the other part of the line text or in the wrong case, an item
// that reads two records, a header that starts one, a comment read as a
// keyword, and a keyword that is the text's last item. The parser calls them
// only with warnings on; they change nothing but the diagnostics.

#include "compiler/parse_context.h"

namespace scengen {

// The keyword item in ctx.field_text is about to be acted on in ctx.block.
void check_keyword(ParseContext& ctx);

// The item in ctx.field_text holds a hyphen and is passed over as a comment.
void note_comment(ParseContext& ctx);

// The text ended right after the item in ctx.field_text, which is therefore
// not acted on.
void warn_last_item(ParseContext& ctx);

}  // namespace scengen
