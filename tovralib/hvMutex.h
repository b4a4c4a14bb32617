// Thin wrappers over POSIX mutexes with default attributes.
#ifndef TOVRALIB_HVMUTEX_H
#define TOVRALIB_HVMUTEX_H

#include <pthread.h>

bool MutexInit(pthread_mutex_t *mutex);
void MutexDestroy(pthread_mutex_t *mutex);
void MutexLock(pthread_mutex_t *mutex); // waits until the mutex is free
void MutexUnlock(pthread_mutex_t *mutex);

#endif
