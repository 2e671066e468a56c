#include "engine/core/Log.h"

int main() {
    vz::Log::Info("virizavo");
    return 0;
}
