#pragma once
// The installer's application: no menu bar, no status line, only the
// desktop under its boxes and its dialog.
//
// RunInstaller is the whole program once the application is built: the
// welcome box, the dialog, then the installation steps (install_steps.h)
// or "Install canceled". It returns the exit code, 1 on every end; a
// failing file or folder operation throws kq::dos::RuntimeError.
//   TInstallApp app(backend);
//   app.Init();
//   return RunInstaller(app);

#include <memory>

#include "tv/controls/text_layout.h"
#include "tv/views/program.h"

namespace kq::installer {

inline const std::string kWelcomeText =
    tv::Centred("Welcome to KQ Version 6.01 DOS Installer. Press <enter> to continue");
inline const std::string kCanceledText = tv::Centred("Install canceled");

class TInstallApp : public tv::TApplication {
  public:
    using tv::TApplication::TApplication;
    std::unique_ptr<tv::TView> InitStatusLine(tv::TRect r) override;
    std::unique_ptr<tv::TView> InitMenuBar(tv::TRect r) override;
};

int RunInstaller(tv::TProgram& app);

}  // namespace kq::installer
