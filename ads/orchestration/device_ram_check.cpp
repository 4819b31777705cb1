/*
 * Reads the device's memory figures through the Java bridge and sets Ram_Ok when both total and
 * available memory reach their thresholds. The thresholds are plain fields that must be filled in
 * before a check; RemoteValues writes them from its document and then calls Native_RAM_Check.
 */
#include "ads/orchestration/device_ram_check.h"

#include "platform/android.h"

#include <cmath>

namespace ka {
namespace {

// One MiB is 1048576 bytes, so 4294967296 bytes become 4096.
constexpr float kBytesToMiB = 1.0f / (1024.0f * 1024.0f);

/// Compares as the gate does; a NaN figure or threshold never passes.
bool AtLeast(float value, float needed) {
    return value >= needed;
}

} // namespace

void DeviceRamCheck::VisitFields(FieldVisitor& v) {
    Field(v, "deviceMemNeeded", deviceMemNeeded);
    Field(v, "totalMemoryMB", totalMemoryMB);
    Field(v, "availableMemoryMB", availableMemoryMB);
    Field(v, "No_Ads_Threshold", No_Ads_Threshold);
    Field(v, "Ram_Ok", Ram_Ok);
}

void DeviceRamCheck::Awake() {
    if (!Instance) Instance = this;
}

bool DeviceRamCheck::Measure() {
    AndroidJavaObject activity = AndroidJavaClass(std::string(kAndroidPlayerClass))
                                     .GetStatic<AndroidJavaObject>("currentActivity");
    if (activity.IsNull()) return false;
    AndroidJavaObject manager = activity.Call<AndroidJavaObject>("getSystemService", "activity");
    if (manager.IsNull()) return false;
    AndroidJavaObject info = AndroidJavaObject::New("android.app.ActivityManager$MemoryInfo");
    if (info.IsNull()) return false;
    manager.Call("getMemoryInfo", info);
    // Both Java fields are 64-bit longs; a 32-bit read could not hold 2 GiB or more.
    const int64_t total = info.Get<int64_t>("totalMem");
    const int64_t available = info.Get<int64_t>("availMem");
    totalMemoryMB = static_cast<float>(total) * kBytesToMiB;
    availableMemoryMB = static_cast<float>(available) * kBytesToMiB;
    return true;
}

void DeviceRamCheck::Native_RAM_Check() {
    // An open gate returns here without measuring, so a later drop in free memory or a raised
    // threshold does not close it.
    if (Ram_Ok) return;
    // A failed measurement does not end the check: the stored figures are compared instead, so
    // figures of 0 pass thresholds of 0.
    Measure();
    Ram_Ok =
        AtLeast(totalMemoryMB, deviceMemNeeded) && AtLeast(availableMemoryMB, No_Ads_Threshold);
}

// Has no early return for an open gate, so unlike Native_RAM_Check it can turn Ram_Ok from true to
// false.
void DeviceRamCheck::RamCheck() {
    Ram_Ok =
        AtLeast(totalMemoryMB, deviceMemNeeded) && AtLeast(availableMemoryMB, No_Ads_Threshold);
}

KA_REGISTER_COMPONENT(DeviceRamCheck)

} // namespace ka
