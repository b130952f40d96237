#include "app/report_command.h"

#include "report/scenario_report.h"

namespace scengen {

bool report_command(const CommandLine& cl, std::string* err) {
  return write_scenario_report(cl.inputs.at(0), cl.scenario_name, cl.train_code, cl.output, err);
}

}  // namespace scengen
