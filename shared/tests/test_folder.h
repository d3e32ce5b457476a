#pragma once
// The test-support helpers under their older include name, kept for test
// programs outside this folder that still include it; new tests include the
// headers of testing/ directly.

#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"
