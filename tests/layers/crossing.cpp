// Must not compile: the project layer may not see the window layer's headers. The build
// of this file is expected to fail (see the layer tests in tests/CMakeLists.txt).
#include "app/mainform.h"
