#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/console_view.h"
#include "app/session/exit_codes.h"
#include "app/session/debug_session.h"
#include "character/item_names.h"

namespace tessaly::app {


// The exit code that the session's outcome calls for.
int ExitCodeFor(const DebugSession& session);

// Human-readable description of every character that loaded in the last run.
// `itemNamesNote` says where the item names come from.
void WriteDetails(std::ostream& out, const RunSummary& run, const character::TItemNames& items,
                  const std::string& itemNamesNote = "");

// The whole outcome as one JSON document.
std::string JsonReport(const DebugSession& session, const ConsoleView& view, bool withDetails,
                       const std::string& itemNamesNote = "");

// Runs the program: arguments after the program name; returns the exit code. `outOnTerminal`:
// `out` is read on a terminal, where a warning in the report needs no second copy on `err`.
int RunCli(const std::string& programName, const std::vector<std::string>& args, std::ostream& out,
           std::ostream& err, bool outOnTerminal = false);

}  // namespace tessaly::app
