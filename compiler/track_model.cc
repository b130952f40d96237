/*
 * Sizes and resets the TrackModel, and records errors into it. `size_model` replaces the cells,
 * the holder records and the plan, so it must run before any of them is written.
 */
#include "compiler/track_model.h"

#include <utility>

namespace scengen {

void size_model(TrackModel& model, int32_t length) {
  model.plan_last_metre = length + kMetresBeyondRoute;
  model.last_cell =
      static_cast<int32_t>(round_even(static_cast<double>(model.plan_last_metre) / 50));
  model.cells.assign(static_cast<size_t>(model.last_cell) + 1, Cell{});
  model.holder_log.clear();
  model.holders.clear();
  model.holders_read = 0;
  model.track_plan.clear();
  if (model.plan_enabled != 0) {
    model.track_plan.reset(model.plan_last_metre);
  }
}

void clear_items(TrackModel& model) { model.items.fill(Item{}); }

Diagnostic& record_error(TrackModel& model, int32_t code, std::optional<int32_t> position,
                         std::string file, SourceSpot at, std::string detail) {
  model.error_code = code;
  // Without a position, an earlier `error_position` stays as it was.
  if (position) model.error_position = *position;
  Diagnostic d;
  d.code = code;
  d.position = position;
  d.file = std::move(file);
  d.at = at;
  d.detail = std::move(detail);
  // The reference points into `diagnostics`, so a later `emplace_back` may invalidate it.
  return model.diagnostics.emplace_back(std::move(d));
}

}  // namespace scengen
