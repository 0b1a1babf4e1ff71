#include "Garage.h"

int Garage::_index = 0;
