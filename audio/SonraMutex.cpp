/*
 * Forwards to a pthread mutex with default attributes; the thread that holds it must not lock it
 * again.
 */
#include "audio/SonraMutex.h"

SonraMutex::SonraMutex() {
    pthread_mutex_init(&mutex, nullptr);
}

SonraMutex::~SonraMutex() {
    pthread_mutex_destroy(&mutex);
}

int SonraMutex::Lock() {
    return pthread_mutex_lock(&mutex);
}

int SonraMutex::Unlock() {
    return pthread_mutex_unlock(&mutex);
}

bool SonraMutex::TryLock() {
    return pthread_mutex_trylock(&mutex) == 0;
}
