#pragma once
// What the game gives the kit: results and the request to quit.
#include <string>

class IPlayTimeCallback {
public:
    virtual ~IPlayTimeCallback() = default;
    virtual void onPlayTimeResult(int resultCode, const std::string& msg) = 0;
    virtual void onQuitGameProcess() = 0;
};
