#include "state/GameConstant.h"
