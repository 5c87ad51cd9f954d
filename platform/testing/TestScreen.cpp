#include "platform/testing/TestScreen.h"

#include "platform/draw/DCInternal.h"

void SetScreenSizeForTests(int width, int height)
{
    SetScreenSizeSeam(width, height);
}
