/*
 * Calls the POSIX mutex functions with default attributes; only MutexInit reports a result, and
 * the others drop the return code.
 */
#include "hvMutex.h"

bool MutexInit(pthread_mutex_t *mutex)
{
    return pthread_mutex_init(mutex, nullptr) == 0;
}

void MutexDestroy(pthread_mutex_t *mutex)
{
    pthread_mutex_destroy(mutex);
}

void MutexLock(pthread_mutex_t *mutex)
{
    pthread_mutex_lock(mutex);
}

void MutexUnlock(pthread_mutex_t *mutex)
{
    pthread_mutex_unlock(mutex);
}
