#pragma once
// The gallery application: a menu bar on the top row, a status line on the
// bottom row and the desktop between, with a command for every kind of view
// of the library.

#include <memory>
#include <string>

#include "tv/views/program.h"

namespace gallery {

class TGalleryApp : public tv::TApplication {
  public:
    // helpPath: the help file the help window reads.
    TGalleryApp(tv::TBackend& backend, std::string helpPath);

    std::unique_ptr<tv::TView> InitMenuBar(tv::TRect r) override;
    std::unique_ptr<tv::TView> InitStatusLine(tv::TRect r) override;
    void HandleEvent(tv::TEvent& event) override;

    // What the last dialog or box left (for the status of a run).
    const std::string& LastResult() const { return lastResult_; }
    // The folder the open dialog lists first, by its full path (empty: the
    // current folder).
    void SetOpenFolder(std::string folder) { openFolder_ = std::move(folder); }

  private:
    void Controls();
    void Viewer();
    void Box(std::uint16_t command);
    void OpenFile();
    void Help();
    void Shell();

    std::string helpPath_;
    std::string openFolder_;
    std::string lastResult_;
    short windows_ = 0;
};

}  // namespace gallery
