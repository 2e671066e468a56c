#include "title/TitleComponents.h"

void RegisterTitleComponents() {
    // The credits panel the title shows is the dialogue's; the title scene's own types register here.
}
