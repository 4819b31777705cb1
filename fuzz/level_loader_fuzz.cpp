// A level file as the game loads it: beside the shipped prefabs, whose
// names it must not take, then played for a frame and cleared away.

#include "scenes/game_content.h"
#include "support/template_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::fuzz::Start(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ka::fuzz::LoadAndRun(data, size, "levels/fuzz.json", ka::OwnTemplateNames());
    return 0;
}
