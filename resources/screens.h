#pragma once

#include "resources/screen_image.h"

// The built-in screens, compiled from their text sources in resources/screens/.
extern const ScreenImage mainmenu;
extern const ScreenImage ArtData;
extern const ScreenImage CodeData;
extern const ScreenImage MusiData;
extern const ScreenImage LitData;
extern const ScreenImage CourData;
extern const ScreenImage DistData;
extern const ScreenImage FNSHDATA;
extern const ScreenImage commfnsh;
