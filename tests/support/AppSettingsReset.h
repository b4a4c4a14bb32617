// Empties the program's settings store ("Tovra"/"LMX" in the test process's
// own home), so that a case starts from the defaults.
#pragma once

void ResetAppSettings();
