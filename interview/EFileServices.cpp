/*
 * Hands out one program-wide pointer and never deletes its object.
 */
#include "interview/EFileServices.h"

namespace {

CEFileServices* g_services = nullptr;

} // namespace

CEFileServices* EFileServices()
{
    return g_services;
}

CEFileServices* SetEFileServices(CEFileServices* services)
{
    // Read before the overwrite, or the old pointer is lost.
    CEFileServices* previous = g_services;
    g_services = services;
    return previous;
}
