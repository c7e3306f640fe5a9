#include "KeyValue.h"
