// The document: load with the code-page guess, save (never over the old file until the new text
// is complete on disk), save with a backup copy, save under a new name, insert a file, New, the
// save question and the caption.
#pragma once

#include <cstdint>
#include <string_view>

// Whether an open of a file that is not there says so: the file dialogs and the recent files
// fail quietly, a name the user gave on the command line is answered.
enum class MissingFile { Quiet, Say };

// Loads the file at the full path in place of the text. True when it was loaded; false leaves
// the current document as it was. Every failure is reported in a box, the system's reason and
// the file's name, except a missing file when `missing` is Quiet.
bool OpenDocument(std::string_view path, MissingFile missing = MissingFile::Quiet);

// The box of a failed file operation: the system's text for the error code, the file, and what
// more there is to say.
void ReportFileError(std::string_view path, uint32_t code, std::string_view more = {});

// The Open dialog, then OpenDocument with the chosen file; Cancel does nothing.
void ChooseAndOpenDocument();
// Recent-file position 0 to 9, after the save question; an entry whose file cannot be opened is
// emptied.
void OpenRecentFile(int position);
// The Open dialog, then the file's bytes in place of the selection, as one undo step.
void InsertFile();
// Empties the text; the document becomes untitled.
void NewDocument();

// Writes the text to DocumentPath. True when the file was written.
bool SaveDocument();
// The Save As dialog; the chosen path becomes the document's at once. True when it was saved.
bool SaveDocumentAs();
// The previous file is kept as the document's name followed by ".BAK".
bool SaveWithBackup();
// The Save command: Save As for an untitled document.
bool SaveCommandFlow();

// Asks whether to save a changed document before it is abandoned. True: the caller may go on.
// False on Cancel, and when the save that the answer Yes ran did not succeed.
bool AskSaveChanges();
// Whether the main window may close now (its close button, Alt+F4, a close command, the end of
// the session): never in the middle of long work, which holds the close until it ends and then
// asks again; otherwise as the save question decides.
bool MainWindowMayClose();

// "[name] - TAVO2.962 UMO", the name as the directory spells it.
void UpdateTitle();

// The commands: 7 New, 8 Open, 9 Save, 26 Save As, 38 Insert, 729 save with backup, 900 ... 909
// the recent files.
void NewCommand(uint16_t command);
void OpenCommand(uint16_t command);
void SaveCommand(uint16_t command);
void SaveAsCommand(uint16_t command);
void InsertFileCommand(uint16_t command);
void SaveWithBackupCommand(uint16_t command);
void RecentFileCommand(uint16_t command);

inline constexpr const char* TitleSuffix = "] - TAVO2.962 UMO";
