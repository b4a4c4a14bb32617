/* Makes the folders of writes="fail" volumes refuse to create anything in
 * them or to open anything there for writing, also for root: no extra
 * privileges are at hand to make a folder read-only for root, so the
 * process's own calls that create (also by renaming or linking into the
 * folder) or open for writing are checked before they reach the C library.
 * Removing stays possible, so that a test can clear its state folder. This
 * covers every process that uses the rig (the program, the tests, the
 * stand-in tools); other programs can still write there. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the guarded folders (absolute paths without symbolic links). */
void lmx_write_guard_set(const char *const *folders, size_t count);
/* Lets the calling thread through until the matching resume (nestable):
 * the rig itself moves guarded folders at mount and unmount. */
void lmx_write_guard_pause(void);
void lmx_write_guard_resume(void);

#ifdef __cplusplus
}
#endif
