#pragma once
// Developer screenshots: present only in runs started with --dev-tools. Shift+R toggles continuous
// capture, Space takes one; the pictures are enlarged to at least the minimum size and written into
// the screenshot folder of the data folder.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class ScreensRecoder : public vz::Component {
public:
    std::vector<std::string> screenCaptureKeys{"R"};
    std::vector<std::string> keyModifiers{"Left Shift", "Right Shift"};
    int minimumWidth = 2048;
    int minimumHeight = 2048;
    /// Folder of the files, ending in a separator.
    std::string directory;
    std::string baseFilename;
    bool isRecording = false;
    int endFrameno = 0;
    int frameno = -1;

    /// The folder "screenshots" in the data folder (created on first use).
    static std::filesystem::path ScreenshotFolder();
    /// The smallest whole enlargement that reaches both minimums (at least 1).
    static int ScaleFactor(int minimumW, int minimumH, int screenW, int screenH);

    void Awake() override;
    void Update() override;
    void TakeScreenshot();
};
