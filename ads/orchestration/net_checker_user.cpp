/*
 * Keeps one online flag and the no-internet panel in step with the connectivity checker. Awake
 * takes over Instance, subscribes to status changes and starts the checks; from then on Update
 * evaluates the status each frame while the document's switch and CheckInternet are both on. The
 * per-frame path sets the flag and the panel, while the status callback refreshes the flag alone.
 * OnDestroy gives the subscription back by its id.
 */
#include "ads/orchestration/net_checker_user.h"

#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/remote_values_load.h"
#include "platform/connectivity.h"
#include "platform/log.h"

namespace ka {

void NetCheckerUser::VisitFields(FieldVisitor& v) {
    Field(v, "NoInternet", NoInternet);
    Field(v, "InternetAccess", InternetAccess);
}

void NetCheckerUser::RegisterMethods(MethodTable<NetCheckerUser>& t) {
    t.Add("CheckNow", &NetCheckerUser::CheckNow);
}

void NetCheckerUser::Awake() {
    // A newer gate replaces the older one, and takes its role at once: a
    // gate left without the role would never be asked after a check.
    if (NetCheckerUser* older = Instance.Get(); older && older != this) Destroy(*older);
    Instance = this;
    if (ConnectivityChecker* checker = Service<ConnectivityChecker>())
        m_statusChangedId =
            checker->AddStatusChanged([self = Ref<NetCheckerUser>(this)](ConnectivityStatus) {
                if (self) self->OnNetStatusChanged();
            });
    CheckNow();
}

void NetCheckerUser::OnDestroy() {
    // Zero stands for no subscription, as when Awake found no checker.
    if (m_statusChangedId == 0) return;
    if (ConnectivityChecker* checker = Service<ConnectivityChecker>())
        checker->RemoveStatusChanged(m_statusChangedId);
    m_statusChangedId = 0;
}

void NetCheckerUser::CheckNow() {
    if (ConnectivityChecker* checker = Service<ConnectivityChecker>())
        checker->StartConnectionCheck(false, true);
}

void NetCheckerUser::Update() {
    const AdLayerState* remote = AdLayerState::Current();
    if (remote && remote->Document().Other_Varibles.Check_Device_Internet) CheckAutoNetStatus();
}

void NetCheckerUser::CheckAutoNetStatus() {
    const AdLayerState* remote = AdLayerState::Current();
    const ConnectivityChecker* checker = Service<ConnectivityChecker>();
    if (!remote || !remote->CheckInternet) return;
    // With no checker nothing is known: the pending state, which counts
    // as offline.
    const ConnectivityStatus status =
        checker ? checker->Status() : ConnectivityStatus::PendingCheck;
    // Connected is not enough by itself: the device must also report a reachable network. The
    // checker cannot be null in this branch, since a missing one gives PendingCheck above.
    if (status == ConnectivityStatus::Connected) {
        const NetworkReachability reach = checker->Reachability();
        const bool online = reach != NetworkReachability::NotReachable;
        InternetAccess = online;
        if (GameObject* panel = NoInternet.Get()) panel->SetActive(!online);
        if (!online) SayOffline(remote->ShowDebugLogs);
        // Coming back online clears the mark, so the next loss of connection is logged again.
        m_saidOffline = !online;
        return;
    }
    InternetAccess = false;
    if (GameObject* panel = NoInternet.Get()) panel->SetActive(true);
    SayOffline(remote->ShowDebugLogs);
}

void NetCheckerUser::SayOffline(bool debugLogs) {
    // Evaluated every frame while armed: the log says it once per change.
    if (m_saidOffline) return;
    // Marked even when debug logs are off, so switching them on during an outage logs nothing
    // until the next one.
    m_saidOffline = true;
    if (debugLogs) Log::Info("ads", "No internet");
}

void NetCheckerUser::OnNetStatusChanged() {
    const AdLayerState* remote = AdLayerState::Current();
    const ConnectivityChecker* checker = Service<ConnectivityChecker>();
    if (!remote || !remote->CheckInternet || !checker) return;
    // Reachability is not consulted here and the panel is not touched; the next armed Update
    // settles both.
    InternetAccess = checker->Status() == ConnectivityStatus::Connected;
}

KA_REGISTER_COMPONENT(NetCheckerUser)

} // namespace ka
