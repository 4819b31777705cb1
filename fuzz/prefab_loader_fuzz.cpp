// The prefab loader on any text: load, copy into the scene, one frame,
// destroy, one frame.

#include "support/template_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::fuzz::Start(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ka::fuzz::LoadAndRun(data, size, "fuzz.json");
    return 0;
}
