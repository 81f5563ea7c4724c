// Run block (F8 and the system-wide Ctrl+Space) and run association (F9).
//
// Run block writes the selection (or the whole text) to the block file beside the document, runs
// the user's "Block_.bat" on it through the command processor and puts what the file then holds
// in place of the selection. "c:\command.com" is used where it exists; elsewhere (every current
// Windows, and Wine) the same command line goes to the interpreter named by COMSPEC.
//
// A file that already has the block file's name is never lost: it is renamed aside (its name
// followed by ".kept", or ".kept2" ... when that is taken) for the time of the run and renamed
// back afterwards, also when the run fails. If it cannot be put aside the command does nothing
// but say so; if it cannot be put back the box names where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

inline constexpr const char* BlockBatchName = "Block_.bat";
inline constexpr const char* FixedCommandProcessor = "c:\\command.com";
inline constexpr int ShowModeShow = 5;  // SW_SHOW

// Document drive + folder + "block" + extension; "block" for an untitled document.
std::string BlockFilePath(std::string_view documentPath);
// "/c Block_.bat <extension> block <drive> "<folder>"": the batch receives the extension, the
// word block, the drive and the quoted folder as %1 to %4.
std::string BlockCommandArguments(std::string_view documentPath);
// What the block file holds, read as text lines: a line ends at 13, optionally followed by 10;
// a byte 26 ends the file. The lines joined by 13, 10, without a break after the last.
Bytes ReadBackBlockText(BytesView fileBytes);
// "c:\command.com" when it exists, otherwise COMSPEC, otherwise "cmd.exe".
std::string CommandProcessor();
// The program (in double quotes when it contains a blank and no double quote), a blank, the
// arguments.
std::string ProcessCommandLine(std::string_view program, std::string_view arguments);
// Starts the program in a new console and waits for it at most timeLimit milliseconds (-1: no
// limit). True when it was started and ended in time.
bool RunProcess(std::string_view program, std::string_view arguments, std::string_view folder, int showMode,
                int32_t timeLimit, uintptr_t* handle);
// Where an existing file of the block file's name is kept during the run: the first of its name
// followed by ".kept", ".kept2", ... ".kept99" that does not exist; empty when all do.
std::string KeptAsideName(std::string_view blockPath);

// Command 572. A failure to write or read back the block file is shown in a box captioned
// "TAVO2" and leaves the selection as it was. The change records no undo step and is marked as
// untracked, so that closing still asks to save it.
void RunBlock();
void RunBlockCommand(uint16_t command);

// Command 571: saves the document (Save As when untitled), then asks the shell to open it with
// its associated program. A document still untitled after a cancelled Save As is not opened.
void RunAssociation();
void RunAssociationCommand(uint16_t command);
