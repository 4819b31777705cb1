// The RAM gate on the desktop host's memory figures, the internet gate over
// a connectivity checker the test drives, the no-internet panel's pause and
// the RAM display.

#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/net_check_panel.h"
#include "ads/orchestration/net_checker_user.h"
#include "ads/orchestration/ram_manager.h"
#include "ads/orchestration/remote_values.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_android_host.h"
#include "support/fake_connectivity.h"
#include "support/fake_remote_config.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ka {
namespace {

// One step at 60 frames a second; the frame counts below turn into seconds by dividing by 60.
constexpr float kFrame = 1.0f / 60;

// The host takes its memory figures from a file in the temporary directory, so a test becomes
// another device by rewriting that file before the gate measures.
class RamGate : public ::testing::Test {
protected:
    Engine engine;
    test::TempDir dir;
    std::shared_ptr<DesktopAndroidHost> host = std::make_shared<DesktopAndroidHost>(dir.Path());
    DeviceRamCheck* gate = nullptr;

    RamGate() {
        host->SetMemInfoFile(dir / "meminfo");
        Services().Set<AndroidHost>(host);
        gate = &GameObject::Create("Gate").AddComponent<DeviceRamCheck>();
    }
    // The service registry outlives the fixture and shares ownership of the host; left in, the
    // next test would find a host whose file has gone with its directory.
    ~RamGate() override { Services().Set<AndroidHost>(nullptr); }
    /// The device as /proc/meminfo shows it, in KiB.
    void Device(int64_t totalKiB, int64_t availableKiB) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next measure. MemFree is fixed at a value unlike MemAvailable, so reading the wrong
        // line would show in the figures.
        std::ofstream(dir / "meminfo")
            << "MemTotal:       " << totalKiB
            << " kB\nMemFree:          1000 kB\nMemAvailable:   " << availableKiB << " kB\n";
    }
};

TEST_F(RamGate, OpensAtTheFirstPassingMeasureAndStaysOpenWhateverLaterThresholdsSay) {
    EXPECT_EQ(DeviceRamCheck::Instance.Get(), gate);
    gate->deviceMemNeeded = 2048;
    gate->No_Ads_Threshold = 300;
    // The total passes, 3072 against 2048, but 250 available is under the threshold of 300. Both
    // have to pass for the gate to open, and the figures are stored even though it stays closed.
    Device(3 * 1024 * 1024, 250 * 1024); // 3 GiB, 250 MiB available
    gate->Native_RAM_Check();
    EXPECT_FALSE(gate->Ram_Ok);
    EXPECT_FLOAT_EQ(gate->totalMemoryMB, 3072);
    EXPECT_FLOAT_EQ(gate->availableMemoryMB, 250);

    Device(3 * 1024 * 1024, 400 * 1024); // a closed gate measures again
    gate->Native_RAM_Check();
    EXPECT_TRUE(gate->Ram_Ok);

    gate->deviceMemNeeded = 100000; // a later document raises the bar
    // A device that would fail both thresholds. The stored 400 MiB below shows that the open gate
    // did not even read it.
    Device(1024, 0);
    gate->Native_RAM_Check();
    EXPECT_TRUE(gate->Ram_Ok) << "an open gate is not measured again";
    EXPECT_FLOAT_EQ(gate->availableMemoryMB, 400);
    // Run against the same failing device and the same raised need, this call leaves the gate
    // closed where Native_RAM_Check had just left it open.
    gate->RamCheck(); // the one way to close it
    EXPECT_FALSE(gate->Ram_Ok);
}

TEST_F(RamGate, FiguresAreMiBOfTheBytesTheActivityManagerReports) {
    // 4194304 KiB times 1024 is 2 to the power of 32 bytes, one more than an unsigned 32-bit
    // integer holds, so a total cut to 32 bits would come out as 0. Divided by 1048576 it gives
    // exactly 4096.
    Device(4194304, 1048576); // totalMem 4 294 967 296 bytes
    gate->Native_RAM_Check();
    EXPECT_EQ(gate->totalMemoryMB, 4096.0f);
    EXPECT_EQ(gate->availableMemoryMB, 1024.0f);
    EXPECT_TRUE(gate->Ram_Ok) << "thresholds of 0";
}

TEST_F(RamGate, WithoutABridgeTheStoredFiguresDecide) {
    // With no host there is nothing to measure, so the figures set by hand stay: 1500 is short of
    // 2048 and keeps the gate closed, then passes 1024 and opens it.
    Services().Set<AndroidHost>(nullptr);
    gate->totalMemoryMB = 1500;
    gate->availableMemoryMB = 500;
    gate->deviceMemNeeded = 2048;
    gate->Native_RAM_Check();
    EXPECT_FALSE(gate->Ram_Ok);
    gate->deviceMemNeeded = 1024;
    gate->Native_RAM_Check();
    EXPECT_TRUE(gate->Ram_Ok);
}

TEST_F(RamGate, TheDisplayFillsItsLabelsThreeScaledSecondsAfterItStarts) {
    Device(4194304, 512 * 1024);
    gate->deviceMemNeeded = 1024;
    // The half shows that the threshold label keeps its fraction, while the whole figures are
    // printed without a decimal point.
    gate->No_Ads_Threshold = 200.5f;
    GameObject& shown = GameObject::Create("Ram");
    RamManager& ram = shown.AddComponent<RamManager>();
    Text* labels[4];
    const char* names[] = {"Total", "Available", "Needed", "Threshold"};
    for (int i = 0; i < 4; ++i)
        labels[i] = &GameObject::Create(names[i], shown.GetTransform()).AddComponent<Text>();
    ram.TotalRAM = labels[0];
    ram.AvailableRAM = labels[1];
    ram.RAMNeeded = labels[2];
    ram.RAMThreshold = labels[3];
    // Six hundred steps are ten seconds of frames but no scaled time, so a wait on unscaled time
    // would have filled the labels by now.
    Time::SetTimeScale(0);
    for (int i = 0; i < 600; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(labels[0]->text, "") << "paused: it waits";
    Time::SetTimeScale(1);
    // 170 steps are about 2.83 seconds, just short of three; the 20 after them bring it to about
    // 3.17, past the mark.
    for (int i = 0; i < 170; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(labels[0]->text, "");
    for (int i = 0; i < 20; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(labels[0]->text, "Total RAM: 4096 MB");
    EXPECT_EQ(labels[1]->text, "Available RAM: 512 MB");
    EXPECT_EQ(labels[2]->text, "RAM Needed: 1024 MB");
    EXPECT_EQ(labels[3]->text, "Min RAM For Ads: 200.5 MB");
    // 0.1 has no exact float value, so printing all its digits would show a tail; the text has to
    // be the short form.
    EXPECT_EQ(RamManager::Format(0.1f), "0.1");
}

/// The internet gate with its panel, over a checker and an orchestrator
/// the test sets.
class InternetGate : public ::testing::Test {
protected:
    Engine engine;
    std::shared_ptr<test::FakeConnectivity> checker = std::make_shared<test::FakeConnectivity>();
    // Members are destroyed in reverse order, so this scope ends before the engine declared above
    // it. The shared pointer is kept beside it so that tests can finish checks by hand.
    ScopedService<ConnectivityChecker> installed{checker};
    std::shared_ptr<test::FakeRemoteConfig> config = std::make_shared<test::FakeRemoteConfig>();
    ScopedService<RemoteConfigService> installedConfig{config};
    RemoteValues* remote = nullptr;
    NetCheckerUser* gate = nullptr;
    GameObject* panel = nullptr;

    // The checker is hooked and the orchestrator and panel exist before the gate is made. The
    // panel starts hidden, so a test that finds it active knows it was opened since.
    InternetGate() {
        HookCheckerToGate(*checker);
        remote = &GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
        panel = &GameObject::Create("NoInternet");
        panel->AddComponent<NetCheckPanel>();
        panel->SetActive(false);
        gate = MakeGate();
        Frames(3);
    }
    // The time scale and the log switch are global and are changed while these tests run; without
    // the reset, a test that ends paused would freeze the next one.
    ~InternetGate() override {
        Time::SetTimeScale(1);
        Log::SetEnabled(true);
    }
    NetCheckerUser* MakeGate() {
        GameObject& go = GameObject::Create("Gate");
        // The object is inactive while the panel is assigned, so the gate already has its panel
        // when it is switched on.
        go.SetActive(false);
        NetCheckerUser& g = go.AddComponent<NetCheckerUser>();
        g.NoInternet = panel;
        go.SetActive(true);
        return &g;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
};

TEST_F(InternetGate, EachEvaluationFollowsTheStatusAndTheReachability) {
    EXPECT_EQ(checker->starts, 1);
    EXPECT_FALSE(checker->lastStopOnSuccess);
    EXPECT_TRUE(checker->lastInterrupt);
    using S = ConnectivityStatus;
    using R = NetworkReachability;
    struct NetCase {
        S status;
        R reach;
        bool online;
    };
    // Online needs both halves: a Connected status on an unreachable network is offline, and so is
    // any other status on a reachable one. A pending check counts as offline too.
    const NetCase cases[] = {
        {S::Connected, R::ReachableViaLocalAreaNetwork, true},
        {S::Connected, R::ReachableViaCarrierDataNetwork, true},
        {S::Connected, R::NotReachable, false},
        {S::PendingCheck, R::ReachableViaLocalAreaNetwork, false},
        {S::NoDnsConnection, R::ReachableViaLocalAreaNetwork, false},
        {S::WalledGarden, R::ReachableViaLocalAreaNetwork, false},
    };
    // Arms the gate. The last step of the test turns this off and shows that evaluations then
    // change nothing.
    remote->CheckInternet = true;
    remote->ShowDebugLogs = true;
    for (const NetCase& c : cases) {
        checker->Finish(c.status, c.reach);
        EXPECT_EQ(gate->InternetAccess, c.online) << static_cast<int>(c.status);
        EXPECT_EQ(panel->ActiveSelf(), !c.online) << static_cast<int>(c.status);
    }
    // Not armed: nothing changes.
    remote->CheckInternet = false;
    // The last row left the gate offline with the panel up. This result would clear both if the
    // gate were armed, so finding them unchanged proves that it was ignored.
    checker->Finish(S::Connected, R::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(gate->InternetAccess);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(InternetGate, ThePerFrameEvaluationWaitsForTheDocumentFlag) {
    remote->CheckInternet = true;
    // Two flags take part: CheckInternet arms the gate, while this one from the document only
    // decides whether it also evaluates in each frame.
    remote->LoadRemoteValues.Other_Varibles.Check_Device_Internet = false;
    Frames(5);
    EXPECT_FALSE(panel->ActiveSelf()) << "pending, but not polled";
    remote->LoadRemoteValues.Other_Varibles.Check_Device_Internet = true;
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf()) << "a pending first check counts as offline";
    EXPECT_EQ(Time::TimeScale(), 0) << "the game stands still under the panel";
    checker->Finish(ConnectivityStatus::Connected,
                    NetworkReachability::ReachableViaLocalAreaNetwork);
    Frames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);

    remote->LoadRemoteValues.Other_Varibles.Check_Device_Internet = false;
    // No frame is run after this, so the panel can only have come from the evaluation that follows
    // a finished check.
    checker->Finish(ConnectivityStatus::WalledGarden,
                    NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(panel->ActiveSelf()) << "the after-check call still evaluates";
}

TEST_F(InternetGate, TheStatusChangedEventSetsAccessButLeavesThePanel) {
    remote->CheckInternet = true;
    remote->ShowDebugLogs = false;
    // Planted as true, so that the event's own write of false can be seen.
    gate->InternetAccess = true;
    // Only the event, with no after-check evaluation.
    checker->RemoveCheckFinished(1);
    checker->Finish(ConnectivityStatus::NoDnsConnection, NetworkReachability::NotReachable);
    EXPECT_FALSE(gate->InternetAccess);
    EXPECT_FALSE(panel->ActiveSelf());
    // The full evaluation calls this pair offline, as the table above shows; getting true here
    // tells the two paths apart.
    checker->Finish(ConnectivityStatus::Connected, NetworkReachability::NotReachable);
    EXPECT_TRUE(gate->InternetAccess) << "the event looks at the status alone";
}

TEST_F(InternetGate, ANewGateReplacesTheOldAndTakesItsRole) {
    EXPECT_EQ(checker->StatusListeners(), 1);
    NetCheckerUser* second = MakeGate();
    EXPECT_EQ(NetCheckerUser::Instance.Get(), second);
    // The new gate is the instance at once, but the old one is counted out only after a frame.
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<NetCheckerUser>().size(), 1u);
    EXPECT_EQ(checker->StatusListeners(), 1) << "the old gate left the event";
    remote->CheckInternet = true;
    checker->Finish(ConnectivityStatus::WalledGarden, NetworkReachability::NotReachable);
    EXPECT_TRUE(panel->ActiveSelf());
    // With the last gate gone, nobody may be left on the event; the finish at the end then only
    // has to pass without reaching a destroyed gate.
    Destroy(second->GetGameObject());
    Frames(1);
    EXPECT_EQ(checker->StatusListeners(), 0);
    checker->Finish(ConnectivityStatus::Connected, NetworkReachability::NotReachable);
}

TEST_F(InternetGate, ThePanelPutsBackTheTimeScaleItFound) {
    // Finding 0 is the telling case: a panel that always put back 1 would restart a game that
    // something else had paused.
    for (float found : {1.0f, 0.0f, 0.5f}) {
        Time::SetTimeScale(found); // 0: the rating panel is open
        panel->SetActive(true);
        EXPECT_EQ(Time::TimeScale(), 0);
        panel->SetActive(false);
        EXPECT_EQ(Time::TimeScale(), found);
    }
}

TEST_F(InternetGate, WithoutAnOrchestratorTheGateDoesNothing) {
    Destroy(remote->GetGameObject());
    // One frame lets the destruction take effect. After it both routes are tried, a finished check
    // and the per-frame evaluation, and neither may open the panel.
    Frames(1);
    checker->Finish(ConnectivityStatus::NoDnsConnection, NetworkReachability::NotReachable);
    Frames(2);
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace ka
