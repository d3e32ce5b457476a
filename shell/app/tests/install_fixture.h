#pragma once
// For the front end's tests: an installation tree in a temporary folder
// (with "log.upd", both options files with the default records, a sequence
// file and "rslist"), fake child programs that record their arguments and
// folder, an application on an in-memory screen, and whole-row comparison.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tv/tests/app_screen.h"

namespace kq::shell::testing {

using tv::testing::Picture;
using tv::testing::Pump;
using tv::testing::Rows;
using tv::testing::SameRows;
using tv::testing::Shown;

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
    static void Write(const std::string& name, std::string_view bytes) {
        kq::testing::WriteBytes(name, bytes);
    }
    static std::string Read(const std::string& name) { return kq::testing::ReadBytes(name); }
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

    kq::testing::TestFolder folder;
    kq::InstallPaths paths;
};

inline std::string CurrentFolder() {
    return std::filesystem::current_path().string();
}

}  // namespace kq::shell::testing
