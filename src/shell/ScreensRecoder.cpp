/*
 * Takes numbered PNG pictures of the screen, singly or on every update while recording. Awake
 * fixes the folder and the time stamp, and TakeScreenshot adds a running number to them, so Awake
 * has to run first.
 */
#include "shell/ScreensRecoder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Screenshot.h"

std::filesystem::path ScreensRecoder::ScreenshotFolder() {
    const std::filesystem::path folder = vz::Paths::DataDir() / "screenshots";
    std::error_code ec;
    // An error is swallowed here, and the path is returned even if the folder could not be made.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

int ScreensRecoder::ScaleFactor(int minimumW, int minimumH, int screenW, int screenH) {
    if (screenW <= 0 || screenH <= 0) {
        return 1;
    }
    // For a minimum of 2048 by 2048 on a 1280 by 720 screen the ratios are 1.6 and about 2.84, so
    // the factor is 3.
    const double need =
        std::max(static_cast<double>(minimumW) / screenW, static_cast<double>(minimumH) / screenH);
    return std::max(1, static_cast<int>(std::ceil(need)));
}

void ScreensRecoder::Awake() {
    if (directory.empty()) {
        directory = (ScreenshotFolder() / "").string();
    }
    // 24-hour time: a 12-hour stamp would let an evening session overwrite the morning's files.
    baseFilename = vz::WallClock::LocalStamp("%Y%m%d%H%M%S");
}

void ScreensRecoder::Update() {
    for (const std::string& modifier : keyModifiers) {
        if (vz::Input::GetKey(modifier)) {
            for (const std::string& key : screenCaptureKeys) {
                if (vz::Input::GetKeyDown(key)) {
                    isRecording = !isRecording;
                }
            }
            // Stops at the first modifier held; with both Shift keys down, one press would
            // otherwise toggle twice.
            break;
        }
    }
    if (isRecording) {
        TakeScreenshot();
    }
    if (vz::Input::GetKeyDown("Space")) {
        TakeScreenshot();
    }
}

void ScreensRecoder::TakeScreenshot() {
    const int factor =
        ScaleFactor(minimumWidth, minimumHeight, vz::Input::screenWidth(), vz::Input::screenHeight());
    // Starts from -1, so the first file ends in "_0".
    ++frameno;
    const std::string file = directory + baseFilename + "_" + std::to_string(frameno) + ".png";
    if (!vz::RequestScreenCapture(file, factor)) {
        vz::Log::Warn("screenshot {}: nothing is drawn in this run", file);
    }
    // An endFrameno of 0 sets no limit.
    if (endFrameno > 0 && frameno >= endFrameno) {
        isRecording = false;
    }
}
