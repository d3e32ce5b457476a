#pragma once
// The folder the front end leaves current for its next child program.
//
// Each command of the front end leaves a folder current, as it always has
// (the options dialogs the options folder, a result file the root, the
// molar mass counter the results folder, ...), and the command interpreter,
// the editor and the engine start in the folder so left. The front end's own
// files never depend on it: every command opens its files from folder
// values (kq::dos::Folder). A command records here the folder it leaves
// current; RunChild makes it the process's current folder right before the
// child starts, the one place kqmenu changes folder. Until a command records
// one, it is the folder kqmenu was started in.

#include "dos/folders.h"

namespace kq::shell {

// Records `folder` as the one the next child program starts in.
void LeaveCurrent(kq::dos::Folder folder);
// The folder recorded last (kq::dos::Folder::Current() before any).
const kq::dos::Folder& FolderLeftCurrent();

}  // namespace kq::shell
