#include "FileStore.h"
