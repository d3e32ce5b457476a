#pragma once
// An installation tree in a fresh temporary folder, for the tests of the
// programs that work on one: the root "ruziv" with its five folders,
// "log.upd", both options files with the default records, a sequence file
// "gaattc.prt" and an "rslist" naming EcoRI; fake child programs that
// record their folder and arguments. The process's current folder is left
// alone: the programs find every file from the paths.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::testing {

struct InstallTree {
    InstallTree() : paths(kq::MakeInstallPaths((folder.Path() / "ruziv").string())) {
        std::filesystem::create_directory(paths.root);
        for (const std::string* f :
             {&paths.database, &paths.options, &paths.results, &paths.updates, &paths.utils})
            std::filesystem::create_directory(*f);
        Write(paths.updates + "/log.upd", "6.01\r\n22-12-2026\r\nVersion 6.01\r\nPOSIX\r\n");
        Write(paths.options + "/options", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
        Write(paths.options + "/advopt", "0\r\n0\r\n0\r\n0\r\n0\r\n");
        Write(paths.database + "/gaattc.prt", "gaattc");
        Write(paths.database + "/rslist", "EcoRI\r\n");
    }
    static void Write(const std::string& name, std::string_view bytes) { WriteBytes(name, bytes); }
    static std::string Read(const std::string& name) { return ReadBytes(name); }
    // An executable shell script that appends its folder and then each of its
    // arguments, one a line, to `record`, and exits with `code`.
    static void FakeProgram(const std::string& name, const std::string& record, int code = 0) {
        Write(name, "#!/bin/sh\npwd >> '" + record + "'\nfor a in \"$@\"; do echo \"$a\" >> '" +
                        record + "'; done\nexit " + std::to_string(code) + "\n");
        ::chmod(name.c_str(), 0755);
    }
    std::string Record() const { return (folder.Path() / "record").string(); }
    // The engine, a command interpreter and an editor in the root, each a
    // fake program recording into Record(): "program", "fakeshell" and
    // "fakeeditor".
    void FakeChildPrograms() const {
        for (const char* name : {"/program", "/fakeshell", "/fakeeditor"})
            FakeProgram(paths.root + name, Record());
    }

    TempFolder folder;
    kq::InstallPaths paths;
};

}  // namespace kq::testing
