// Compiles: the project layer sees its own headers and those of the layers it uses.
#include "common/textcodec.h"
#include "i18n/babylon.h"
#include "project/album.h"
