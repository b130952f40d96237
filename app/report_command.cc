/*
 * Hands the first input folder and the scenario, train and output options to
 * write_scenario_report, and returns its result.
 */
#include "app/report_command.h"

#include "compiler/path_text.h"
#include "report/scenario_report.h"

namespace scengen {

bool report_command(const CommandLine& cl, std::string* err) {
  return write_scenario_report(path_of(cl.inputs.at(0)), cl.scenario_name, cl.train_code, cl.output,
                               err);
}

}  // namespace scengen
