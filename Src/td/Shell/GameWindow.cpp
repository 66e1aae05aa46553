#include "td/Shell/GameWindow.h"

CVResultEnum GameWindow::Init() { return CV_OK; }
