#pragma once
// A small diagnostic display of the RAM gate's figures, filled 3 seconds
// of scaled time after it starts. Main thread only.

#include "platform/engine.h"

#include <string>

namespace ka {

class Text;

class RamManager final : public Component {
    KA_COMPONENT(RamManager)
public:
    Ref<Text> TotalRAM;
    Ref<Text> AvailableRAM;
    Ref<Text> RAMNeeded;
    Ref<Text> RAMThreshold;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    /// A 32-bit float in its shortest general form ("4096", "3.5").
    static std::string Format(float value);

private:
    Routine ShowFigures();
};

} // namespace ka
