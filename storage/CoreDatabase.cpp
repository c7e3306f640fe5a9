#include "CoreDatabase.h"
