/*
 * Zeroes through a volatile pointer before clear() resets the size.
 */
#include "online/Secrets.h"

void WipeSecret(std::string& secret)
{
    volatile char* bytes = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}
