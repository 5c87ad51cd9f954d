// A library the loader's tests load: one export, and a counter that shows a second
// load reuses the first.

static int g_loads = 0;

extern "C" int TestLibraryAnswer() { return 42; }
extern "C" int TestLibraryCount() { return ++g_loads; }
