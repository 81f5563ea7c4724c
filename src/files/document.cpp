#include "files/document.h"

#include "core/state.h"

// There is no save yet: nothing could be offered to the user, so abandoning always goes on.
// The document flows replace this with the real question.
bool AskSaveChanges() { return true; }
