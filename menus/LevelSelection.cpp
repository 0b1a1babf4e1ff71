#include "LevelSelection.h"

int LevelSelection::LevelNo = 0;
