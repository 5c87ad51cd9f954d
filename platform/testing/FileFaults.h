#pragma once
// Tests make writes fail, as a disk that fills up or a device that goes away, to prove
// that no file is lost: after the given number of further bytes every write fails,
// and a flush or a rename can be made to fail too.

#include <cstdint>

struct FileFaults
{
    static void FailWritesAfter(int64_t bytes);
    static void FailFlush(bool fail);
    static void FailRename(bool fail);
    static void Clear();
};
