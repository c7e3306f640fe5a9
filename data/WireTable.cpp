#include "WireTable.h"
