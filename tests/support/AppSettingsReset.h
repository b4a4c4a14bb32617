// Empties the program's settings store ("Tovra"/"LMX" in the test process's
// own home), so that a case starts from the defaults.
#ifndef TESTS_SUPPORT_APPSETTINGSRESET_H
#define TESTS_SUPPORT_APPSETTINGSRESET_H

void ResetAppSettings();

#endif
