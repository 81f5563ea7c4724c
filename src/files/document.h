// The document: load, save and the save question.
#pragma once

// Asks whether to save a changed document before it is abandoned. True: go on.
bool AskSaveChanges();
