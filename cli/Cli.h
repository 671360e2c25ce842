#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarnvik::cli {

// Runs tarnvik-cli with the arguments after the program name: listings go to
// `out`, messages to `err` (with a progress line when `errIsTerminal`).
// Returns the exit status: 0 success; 1 something was skipped or failed, a
// PATH matched nothing or the directory ends early; 2 a usage error, an
// archive that cannot be opened, or a run cut short by any other failure (such
// as too little memory), which never ends the process otherwise.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal);

} // namespace tarnvik::cli
