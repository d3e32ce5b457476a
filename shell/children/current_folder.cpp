/*
 * Holds one folder value, built on first use, that LeaveCurrent replaces and FolderLeftCurrent
 * returns by reference, not as a copy.
 */
#include "shell/children/current_folder.h"

#include <utility>

namespace kq::shell {

namespace {

kq::dos::Folder& LeftCurrent() {
    static kq::dos::Folder folder;
    return folder;
}

}  // namespace

void LeaveCurrent(kq::dos::Folder folder) {
    LeftCurrent() = std::move(folder);
}

const kq::dos::Folder& FolderLeftCurrent() {
    return LeftCurrent();
}

}  // namespace kq::shell
