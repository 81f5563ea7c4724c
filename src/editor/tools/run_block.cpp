#include "editor/tools/run_block.h"

#include "editor/files/document.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

bool FileExists(Shell& shell, std::string_view path) {
  FileEntry entry;
  return shell.FindFileEntry(path, &entry);
}

// The box of a failed block-file operation: the platform's text for the error, then the file.
void ReportBlockFileError(Shell& shell, std::string_view path, std::string_view more = {}) {
  ReportFileError(path, shell.LastErrorCode(), more);
}

// Puts a file kept aside back under the block file's name, in place of what the run left there.
void PutBack(Shell& shell, const std::string& blockPath, const std::string& kept) {
  if (kept.empty()) return;
  if (FileExists(shell, blockPath)) shell.RemoveFile(blockPath);
  if (!shell.RenameFile(kept, blockPath))
    ReportBlockFileError(shell, blockPath, "Файл, который прежде носил это имя, сохранён как " + kept);
}

}  // namespace

std::string BlockFilePath(std::string_view documentPath) {
  SplitPathResult parts = SplitPathParts(documentPath);
  return parts.Drive + parts.Folder + "block" + parts.Extension;
}

std::string BlockCommandArguments(std::string_view documentPath) {
  SplitPathResult parts = SplitPathParts(documentPath);
  return "/c " + std::string(BlockBatchName) + " " + parts.Extension + " block " + parts.Drive + " \"" + parts.Folder +
         "\"";
}

Bytes ReadBackBlockText(BytesView fileBytes) {
  size_t end = fileBytes.find('\x1A');
  if (end != BytesView::npos) fileBytes = fileBytes.substr(0, end);
  Bytes text;
  text.reserve(fileBytes.size());
  size_t pos = 0;
  bool first = true;
  while (pos < fileBytes.size()) {
    size_t cr = fileBytes.find('\r', pos);
    size_t lineEnd = cr == BytesView::npos ? fileBytes.size() : cr;
    if (!first) text.append("\r\n");
    first = false;
    text.append(fileBytes.substr(pos, lineEnd - pos));
    pos = lineEnd;
    if (pos < fileBytes.size()) {
      ++pos;  // the 13
      if (pos < fileBytes.size() && fileBytes[pos] == '\n') ++pos;
    }
  }
  return text;
}

std::string CommandProcessor() {
  Shell* shell = Editor.ShellServices;
  if (!shell) return FixedCommandProcessor;
  if (FileExists(*shell, FixedCommandProcessor)) return FixedCommandProcessor;
  std::string comspec = shell->EnvironmentVariable("COMSPEC");
  return comspec.empty() ? "cmd.exe" : comspec;
}

std::string ProcessCommandLine(std::string_view program, std::string_view arguments) {
  bool quote = program.find(' ') != std::string_view::npos && program.find('"') == std::string_view::npos;
  std::string line;
  line.reserve(program.size() + arguments.size() + 3);
  if (quote) line += '"';
  line.append(program);
  if (quote) line += '"';
  line += ' ';
  line.append(arguments);
  return line;
}

bool RunProcess(std::string_view program, std::string_view arguments, std::string_view folder, int showMode,
                int32_t timeLimit, uintptr_t* handle) {
  Shell* shell = Editor.ShellServices;
  return shell && shell->StartProcess(ProcessCommandLine(program, arguments), folder, showMode, timeLimit, handle);
}

std::string KeptAsideName(std::string_view blockPath) {
  Shell* shell = Editor.ShellServices;
  for (int n = 1; n <= 99; ++n) {
    std::string name = std::string(blockPath) + ".kept" + (n == 1 ? std::string() : std::to_string(n));
    if (!shell || !FileExists(*shell, name)) return name;
  }
  return {};
}

void RunBlock() {
  Shell* shell = Editor.ShellServices;
  EditControl* edit = Editor.EditWindow;
  if (!shell || !edit) return;
  SplitPath(Editor.DocumentPath);
  const std::string blockPath = BlockFilePath(Editor.DocumentPath);

  std::string kept;
  if (FileExists(*shell, blockPath)) {
    kept = KeptAsideName(blockPath);
    if (kept.empty() || !shell->RenameFile(blockPath, kept)) {
      ReportBlockFileError(*shell, blockPath, "Файл с этим именем уже есть, и убрать его в сторону не удаётся.");
      return;
    }
  }

  if (edit->SelectionType() == 0) edit->SetSel(0, -1);
  if (!shell->WriteNewFile(blockPath, GetSelectedText())) {
    ReportBlockFileError(*shell, blockPath);
    PutBack(*shell, blockPath, kept);
    return;
  }

  const PathPartsRecord& parts = Editor.PathParts;
  RunProcess(CommandProcessor(), BlockCommandArguments(Editor.DocumentPath), parts.DocumentDrive + parts.DocumentFolder,
             ShowModeShow, -1, nullptr);

  Bytes bytes;
  if (!shell->ReadWholeFile(blockPath, &bytes)) {
    ReportBlockFileError(*shell, blockPath);
    PutBack(*shell, blockPath, kept);
    return;
  }
  ReplaceSelectionAsOneStep(ReadBackBlockText(bytes));
  Editor.UntrackedChanges = true;
  shell->RemoveFile(blockPath);
  PutBack(*shell, blockPath, kept);
}

void RunBlockCommand(uint16_t) { RunBlock(); }

void RunAssociation() {
  Shell* shell = Editor.ShellServices;
  if (!shell || !Editor.EditWindow) return;
  if (DocumentIsUntitled())
    SaveDocumentAs();
  else
    SaveDocument();
  // Opening the relative name "NoName" would open nothing of the user's.
  if (DocumentIsUntitled()) return;
  SplitPath(Editor.DocumentPath);
  shell->OpenWithAssociation(Editor.DocumentPath, Editor.PathParts.DocumentDrive + Editor.PathParts.DocumentFolder);
}

void RunAssociationCommand(uint16_t) { RunAssociation(); }
