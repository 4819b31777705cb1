/*
 * Fills four labels, once, with the RAM gate's measured figures and its limits. Start launches a
 * routine that waits, has the gate run its check, then writes each number through Format; nothing
 * refreshes the labels afterwards.
 */
#include "ads/orchestration/ram_manager.h"

#include "ads/orchestration/device_ram_check.h"
#include "platform/number_text.h"
#include "platform/ui_text.h"

#include <charconv>

namespace ka {

void RamManager::VisitFields(FieldVisitor& v) {
    Field(v, "TotalRAM", TotalRAM);
    Field(v, "AvailableRAM", AvailableRAM);
    Field(v, "RAMNeeded", RAMNeeded);
    Field(v, "RAMThreshold", RAMThreshold);
}

void RamManager::Start() {
    StartRoutine("ShowFigures", ShowFigures());
}

std::string RamManager::Format(float value) {
    char buffer[32];
    // The shortest form of a 32-bit float takes about 15 characters at most, so the buffer has
    // room to spare. No terminator is written, hence the string is built from the two pointers.
    const auto end = ToChars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

Routine RamManager::ShowFigures() {
    co_await WaitForSeconds{3};
    DeviceRamCheck* gate = DeviceRamCheck::Instance.Get();
    // The figures belong to the gate: without one there is nothing to show.
    if (!gate) co_return;
    gate->Native_RAM_Check();
    auto put = [](const Ref<Text>& label, std::string text) {
        // A label that is not assigned is skipped without holding back the others.
        if (Text* t = label.Get()) t->text = std::move(text);
    };
    put(TotalRAM, "Total RAM: " + Format(gate->totalMemoryMB) + " MB");
    put(AvailableRAM, "Available RAM: " + Format(gate->availableMemoryMB) + " MB");
    put(RAMNeeded, "RAM Needed: " + Format(gate->deviceMemNeeded) + " MB");
    put(RAMThreshold, "Min RAM For Ads: " + Format(gate->No_Ads_Threshold) + " MB");
}

KA_REGISTER_COMPONENT(RamManager)

} // namespace ka
