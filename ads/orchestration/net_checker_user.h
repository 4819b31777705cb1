#pragma once
// The internet gate: follows the connectivity checker and shows the
// no-internet panel while the device is offline, once armed by the
// document's Check_Device_Internet (polled each frame) and the
// orchestrator's CheckInternet. Main thread only.

#include "platform/engine.h"

namespace ka {

class NetCheckerUser final : public Component {
    KA_COMPONENT(NetCheckerUser)
public:
    static inline Ref<NetCheckerUser> Instance;

    /// The no-internet panel.
    Ref<GameObject> NoInternet;
    /// The device is online, as last seen while the gate was armed.
    bool InternetAccess = false;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<NetCheckerUser>& t);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the checker's periodic checks, interrupting one in progress.
    void CheckNow();
    /// Evaluates the checker's status and shows or hides the panel.
    void CheckAutoNetStatus();
    void OnNetStatusChanged();

private:
    /// Logs "No internet" unless it was said since the device was last online.
    void SayOffline(bool debugLogs);

    int m_statusChangedId = 0;
    bool m_saidOffline = false;
};

} // namespace ka
