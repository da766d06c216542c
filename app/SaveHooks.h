#pragma once

// What the save list's Load does in this program: until the running game can be restored from
// a save, it reports that the save was read (diagnostic log and message line) and changes
// nothing. There is no Save button yet: the game cannot be turned into a save's document.
void InstallSaveListHooks();
