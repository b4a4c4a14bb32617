// Thin wrappers over POSIX mutexes with default attributes.
#pragma once

#include <pthread.h>

bool MutexInit(pthread_mutex_t *mutex);
void MutexDestroy(pthread_mutex_t *mutex);
void MutexLock(pthread_mutex_t *mutex); // waits until the mutex is free
void MutexUnlock(pthread_mutex_t *mutex);
