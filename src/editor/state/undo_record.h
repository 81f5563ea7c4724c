// One entry of the editor's own undo history.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/types.h"

enum UndoKind : uint8_t {
  TypedChar = 0,
  TypedBreak = 1,
  DeletedChar = 2,
  BackspacedChar = 3,
  ReplacedBlock = 4,
  DeletedWordRight = 5,  // stored as ReplacedBlock
  WholeText = 6,
  DeletedWordLeft = 7,  // stored as ReplacedBlock
  OverwrittenChar = 8,
};

struct UndoRecord {
  UndoKind kind = TypedChar;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
  uint32_t savedChars = 0;
  Bytes savedText;
  bool hasSavedText = false;
  uint8_t codePage = 0;
};

// Newest record at the back.
using UndoHistory = std::vector<UndoRecord>;
