#pragma once
// `haulhold save show | set | reset`: the save file from the command line, for
// players and for the game's makers.
#include "app/command_line.h"

namespace haulhold::app {

// Runs the command on the save file in the data folder; returns the exit status.
int RunSaveCommand(const Options& options);

}  // namespace haulhold::app
