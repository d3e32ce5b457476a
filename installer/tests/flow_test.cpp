// The whole installer on the in-memory screen: the welcome box, the dialog
// and the installation steps, against a distribution and a system drive in
// a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "installer/install_app.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"
#include "tv/backends/memory_backend.h"
#include "tv/controls/history_list.h"

namespace kq::installer {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;
using kq::testing::WriteBytes;

class InstallFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        tv::ClearHistory();
        fs::create_directories(dist / "kqgen");
        for (const char* f : {"database", "options", "updates"})
            fs::create_directories(dist / "ruziv" / f);
        WriteBytes(dist / "install", "#!/bin/sh\n");
        ::chmod((dist / "install").c_str(), 0755);
        WriteBytes(dist / "kqgen/program", "engine");
        ::chmod((dist / "kqgen/program").c_str(), 0755);
        WriteBytes(dist / "kqgen/readme.txt", "readme\r\n");
        WriteBytes(dist / "ruziv/database/rslist", "EcoRI\r\n");
        WriteBytes(dist / "ruziv/options/options", "0\r\n");
        WriteBytes(dist / "ruziv/updates/log.upd", "log\r\n");
        fs::create_directories(drive);
    }

    // Welcome box, then the two folders typed and "Install>>>" pressed.
    void TypeFolders(const std::string& distribution, const std::string& installation) {
        backend.PushKey(tv::kbEnter);
        backend.PushKey(tv::kbTab);
        backend.PushText(distribution);
        backend.PushKey(tv::kbTab);
        backend.PushText(installation);
        backend.PushKey(tv::kbTab);
        backend.PushKey(tv::kbEnter);
    }

    int Run() {
        app.Init();
        return RunInstaller(app);
    }

    kq::testing::TestFolder folder;
    fs::path dist = folder.Path() / "dist";
    fs::path drive = folder.Path() / "c";
    fs::path target = folder.Path() / "bio";
    kq::testing::ScopedEnv systemDrive{"KQ_SYSTEM_DRIVE", drive.string()};
    tv::TMemoryBackend backend{80, 25};
    TInstallApp app{backend};
};

TEST_F(InstallFlow, InstallsTheTreeAndAppendsTheLine) {
    TypeFolders(dist.string(), target.string());
    backend.PushText("x");         // the key the last status asks for
    backend.PushKey(tv::kbEnter);  // the restart box
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ReadBytes(drive / "autoexec.bat"), "SET KQD=" + target.string() + "/ruziv\r\n");
    EXPECT_EQ(ReadBytes(target / "ruziv/program"), "engine");
    EXPECT_EQ(ReadBytes(target / "ruziv/database/rslist"), "EcoRI\r\n");
}

}  // namespace
}  // namespace kq::installer
