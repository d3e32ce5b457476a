#include "installer/install_steps.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "dos/checked_open.h"
#include "dos/environment.h"
#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "installer/copy_files.h"
#include "installer/progress_window.h"
#include "installer/startup_file.h"
#include "tv/dialogs/message_box.h"

namespace kq::installer {
namespace {

constexpr int kExitCode = 1;

// The distribution folders copied into the new tree, after kqgen.
constexpr std::string_view kCopiedFolders[] = {"database", "options", "updates"};
// The folders created empty.
constexpr std::string_view kEmptyFolders[] = {"utils", "results"};

std::string Join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

class Installation {
  public:
    Installation(tv::TProgram& app, const FolderTexts& folders)
        : app_(app),
          start_(dos::CurrentDir()),
          source_(folders.distribution.empty() ? start_ : Place(folders.distribution)),
          target_(Place(folders.installation)) {}

    int Run() {
        TProgressWindow progress(app_);
        progress.AddStatus(kStatusInitialising);

        if (HasInstallationLine(Place(dos::StartupFilePath()))) {
            tv::MessageBox(kFoundInstalledText, tv::mfWarning);
            return kExitCode;
        }
        if (!DistributionFound()) {
            tv::MessageBox(kBadDistributionText, tv::mfWarning);
            return kExitCode;
        }
        EnterOrCreateTarget();

        progress.AddStatus(kStatusCopying);
        const std::string root = Join(target_, "ruziv");
        dos::ChangeDir(target_);
        dos::MakeDir("ruziv");
        dos::ChangeDir(source_);
        CopyFolderFiles(Join(source_, "kqgen"), root);
        for (std::string_view folder : kCopiedFolders) {
            dos::ChangeDir(target_);
            dos::ChangeDir("ruziv");
            dos::MakeDir(folder);
            dos::ChangeDir(source_);
            CopyFolderFiles(Join(Join(source_, "ruziv"), folder), Join(root, folder));
        }
        dos::ChangeDir(root);
        for (std::string_view folder : kEmptyFolders) dos::MakeDir(folder);

        progress.AddStatus(kStatusUpdating);
        // The root is found later from any folder: the line holds D as the
        // absolute path it was installed under.
        AppendStartupLine(Place(dos::SystemDrive()), InstallationLine(target_));

        progress.AddStatus(kStatusDone);
        WaitForKey();
        tv::MessageBox(kRestartText, tv::mfInformation | tv::mfOKButton);
        return kExitCode;
    }

  private:
    // A folder as typed, taken from the folder the installer started in.
    // An empty name stays empty: no folder has it, so an empty installation
    // folder can be neither entered nor created (runtime error 3).
    std::string Place(std::string_view folder) const {
        if (folder.empty())
            return {};
        if (folder.front() == '/')
            return std::string(folder);
        return Join(start_, folder);
    }

    // The distribution folder can be entered and holds "install", a regular
    // file that can be opened for reading (looked at before it is opened,
    // so a named pipe of that name is never waited on).
    bool DistributionFound() const {
        try {
            dos::ChangeDir(source_);
            struct stat status {};
            if (::stat(kInstallerName, &status) != 0 || !S_ISREG(status.st_mode))
                return false;
            const dos::OpenedForReading opened = dos::OpenExistingForReading(kInstallerName);
            return S_ISREG(opened.status.st_mode);
        } catch (const dos::RuntimeError&) {
            return false;
        }
    }

    void EnterOrCreateTarget() const {
        try {
            dos::ChangeDir(target_);
            return;
        } catch (const dos::RuntimeError&) {
        }
        dos::MakeDir(target_);
        dos::ChangeDir(target_);
    }

    // One key press, straight from the keyboard; anything else is passed
    // over. Input that has ended counts as the key.
    void WaitForKey() {
        for (;;) {
            tv::TEvent event;
            app_.GetEvent(event);
            if (event.what == tv::evKeyDown || app_.InputEnded())
                return;
        }
    }

    tv::TProgram& app_;
    std::string start_;
    std::string source_;
    std::string target_;
};

}  // namespace

int RunInstallation(tv::TProgram& app, const FolderTexts& folders) {
    return Installation(app, folders).Run();
}

}  // namespace kq::installer
