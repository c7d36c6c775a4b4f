/*
 * Tests the settings screen against data/options.prf and the values in force in the game state,
 * the sound channels and the input manager. Activate loads the file into the screen's record, or
 * falls back on the values in force; clicks change just that record. Accept writes the file,
 * applies the values and sends a close to the owner, while Cancel sends the close alone. In a
 * network game the combat speed follows the host, and a server sends its choice to the others.
 */
#include "screens/frontend/COptionsInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundTypes.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/OptionsRecord.h"
#include "core/cInputManager.h"
#include "core/cNetworkSession.h"
#include "gamemaster/CCombatSession.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/screens/FrontEndTest.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cInterfaceButton.h"

namespace {

using screentest::FrontEndTest;

// Keeps the packets a settings screen sends.
class RecordingSession final : public cNetworkSession {
public:
    // The bytes are copied by their given size, so a packet can be checked after the sender's
    // buffer is gone, and a terminator sent along would show up in the text.
    bool Send(int32_t kind, int32_t excluded, int32_t target, const void* data, uint32_t size) override {
        sent.push_back({kind, excluded, target, std::string(static_cast<const char*>(data), size)});
        return true;
    }
    int32_t GetSessionState() const override { return 0; }
    uint32_t GetWorldSeed() const override { return 0; }
    int32_t GetActorController(int32_t) const override { return -1; }
    bool IsLocalOwner(int32_t) const override { return true; }
    struct Packet {
        int32_t kind;
        int32_t excluded;
        int32_t target;
        std::string text;
    };
    std::vector<Packet> sent;
};

class COptionsInterfaceTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The values in force when no file can be read.
        state_.state.actorDetail = 1;
        state_.state.shadowDetail = 2;
        state_.state.voiceFlag = 1;
        state_.state.combatSpeed = 5.0f;
        // Level 99 is what the screen shows as step 7 of 0 to 9; the fallback test relies on this
        // pair.
        frontEndServices_->sound.SetChannelVolume(SOUND_CHANNEL_EFFECTS, 99);
        frontEndServices_->sound.SetChannelVolume(SOUND_CHANNEL_MUSIC, 99);
        input_.SetMouseSpeed(2.0f);
        // Removing the file keeps settings saved by an earlier test from being loaded in place of
        // the values above.
        platform::RemoveFile("data/options.prf");
    }
    void WriteSettings(const OptionsRecord& record) {
        ASSERT_TRUE(forge::WriteFile("data/options.prf", WriteOptionsRecord(record)));
    }
    std::string FileBytes() {
        std::string bytes;
        platform::ReadWholeFile("data/options.prf", bytes);
        return bytes;
    }
    // An id that is unknown or belongs to no button counts as not lit, so a missing widget fails
    // the checks that expect light.
    bool Lit(int32_t id) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(id));
        return button != nullptr && button->IsSelected();
    }
    // The Update after the click lets the screen act on it before the next click or check.
    void Choose(COptionsInterface& screen, int32_t id) {
        ClickWidget(id);
        screen.Update();
    }
    // The step of a slider that is shown lit; -1 when none or several.
    template <typename Get>
    int32_t LitStep(Get get, int32_t steps) {
        int32_t found = -1;
        for (int32_t step = 0; step < steps; ++step) {
            if (Lit(get(step))) {
                // A second lit step ends the search at once: with steps 3 and 5 lit the result is
                // -1, which matches no valid setting.
                if (found >= 0) return -1;
                found = step;
            }
        }
        return found;
    }
    // Compares the record with what is lit. Each detail must light its own button and leave the
    // other two dark; each slider must have exactly one lit step.
    void ExpectShows(COptionsInterface& screen, const OptionsRecord& record) {
        for (int32_t detail = 0; detail < 3; ++detail) {
            EXPECT_EQ(Lit(screen.GetFigureButtonId(detail)), detail == record.figureDetail) << detail;
            EXPECT_EQ(Lit(screen.GetShadowButtonId(detail)), detail == record.shadowDetail) << detail;
        }
        EXPECT_EQ(Lit(screen.GetVoiceButtonId()), record.voice != 0);
        EXPECT_EQ(LitStep([&](int32_t s) { return screen.GetSoundStepId(s); }, 10), record.soundVolume);
        EXPECT_EQ(LitStep([&](int32_t s) { return screen.GetMusicStepId(s); }, 10), record.musicVolume);
        // Mouse speeds count from 1 and steps from 0, so speed 4 lights step 3. Sound, music and
        // combat speed use the step number itself.
        EXPECT_EQ(LitStep([&](int32_t s) { return screen.GetMouseStepId(s); }, 9), record.mouseSpeed - 1);
        EXPECT_EQ(LitStep([&](int32_t s) { return screen.GetCombatStepId(s); }, 9),
                  static_cast<int32_t>(record.combatSpeed));
    }
};

TEST_F(COptionsInterfaceTest, AMissingOrShortFileShowsTheValuesInForceAndLogsWhy) {
    struct Case {
        int32_t bytes;  // -1: no file
        const char* logged;
    };
    // The missing file has to come first, because the second case writes one and nothing removes
    // it between passes.
    const Case cases[] = {{-1, "Can't open options file.\n"},
                          {27, "COptionsInterface::LoadFile : Can't read config options structure."}};
    for (const Case& c : cases) {
        if (c.bytes >= 0) {
            // Each of the seven values differs from the one in force, so a value taken from the
            // cut file would show up below.
            std::vector<uint8_t> cut = WriteOptionsRecord(OptionsRecord{2, 0, 0, 1, 1, 9, 8.0f});
            cut.resize(static_cast<size_t>(c.bytes));
            ASSERT_TRUE(forge::WriteFile("data/options.prf", cut));
        }
        // Capturing starts before the screen exists, so nothing logged while it loads is lost.
        testsupport::LogCapture log;
        COptionsInterface screen;
        screen.SetOwner(ADDRESS_GAME_OPTIONS, -1);
        screen.Activate();
        EXPECT_TRUE(log.Contains(c.logged)) << c.bytes;
        const OptionsRecord& shown = screen.GetRecord();
        EXPECT_EQ(shown.figureDetail, 1);
        EXPECT_EQ(shown.shadowDetail, 2);
        EXPECT_EQ(shown.voice, 1);
        EXPECT_EQ(shown.soundVolume, 7);  // channel level 99
        EXPECT_EQ(shown.musicVolume, 7);
        EXPECT_EQ(shown.mouseSpeed, 4);  // factor 2.0
        EXPECT_EQ(shown.combatSpeed, 5.0f);
        ExpectShows(screen, shown);
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
    }
}

TEST_F(COptionsInterfaceTest, AcceptWritesTheFileAppliesEveryValueAndReopensWithThem) {
    // Play mode is set first so that the end of the test can tell whether Deactivate brings back
    // the earlier mode.
    input_.SetInputMode(INPUTMODE_PLAY);
    WriteSettings(OptionsRecord{1, 2, 1, 7, 7, 4, 5.0f});
    COptionsInterface screen;
    screen.SetOwner(ADDRESS_GAME_OPTIONS, -1);
    screen.Activate();
    ExpectShows(screen, OptionsRecord{1, 2, 1, 7, 7, 4, 5.0f});

    Choose(screen, screen.GetFigureButtonId(2));
    Choose(screen, screen.GetShadowButtonId(0));
    // Voice has a single button that toggles; the file had it on, so one click turns it off.
    Choose(screen, screen.GetVoiceButtonId());
    Choose(screen, screen.GetSoundStepId(9));
    Choose(screen, screen.GetMusicStepId(0));
    Choose(screen, screen.GetMouseStepId(2));
    Choose(screen, screen.GetCombatStepId(8));
    // The clicks above as a record: figures 2, shadows 0, voice off, sound 9, music 0, mouse step
    // 2 stored as speed 3, combat speed 8.
    const OptionsRecord chosen{2, 0, 0, 9, 0, 3, 8.0f};
    ExpectShows(screen, chosen);
    ClickWidget(screen.GetAcceptButtonId());
    screen.Update();

    // Comparing whole encoded records catches a wrong field, order or length in one check.
    std::vector<uint8_t> expected = WriteOptionsRecord(chosen);
    EXPECT_EQ(FileBytes(), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(state_.state.actorDetail, 2);
    EXPECT_EQ(state_.state.shadowDetail, 0);
    EXPECT_EQ(state_.state.voiceFlag, 0);
    // Step 9 gives the full level, as at start-up; sound 0 and voice off
    // silence their channels.
    EXPECT_EQ(frontEndServices_->sound.GetChannelVolume(SOUND_CHANNEL_EFFECTS), 127);
    EXPECT_EQ(frontEndServices_->sound.GetChannelVolume(SOUND_CHANNEL_MUSIC), 0);
    EXPECT_EQ(frontEndServices_->sound.GetChannelVolume(SOUND_CHANNEL_SPEECH), 0);
    // The factor is half the stored speed: 3 gives 1.5, just as 4 stands for the 2.0 set at the
    // start.
    EXPECT_FLOAT_EQ(input_.GetMouseSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(state_.state.combatSpeed, 8.0f);
    EXPECT_FLOAT_EQ(GetCombatTurnTimeLimit(), 10000.0f);
    // The close goes to the address given to SetOwner, and it must be sent once.
    const std::vector<sGameMessage> closes = Take(ADDRESS_GAME_OPTIONS, -1);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(closes[0].senderType, ADDRESS_GAME_OPTIONS);
    EXPECT_EQ(closes[0].senderId, 1);

    screen.Deactivate();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(WidgetCount(), 0);
    // Activating again reloads from the file, so this shows that the accepted values were stored
    // and can be read back.
    screen.Activate();
    ExpectShows(screen, chosen);
}

TEST_F(COptionsInterfaceTest, CombatSpeedZeroMeansNoTimeLimit) {
    WriteSettings(OptionsRecord{1, 2, 1, 7, 7, 4, 3.0f});
    COptionsInterface screen;
    screen.Activate();
    Choose(screen, screen.GetCombatStepId(0));
    ClickWidget(screen.GetAcceptButtonId());
    screen.Update();
    EXPECT_FLOAT_EQ(state_.state.combatSpeed, 0.0f);
    // Speed 0 does not mean a limit of zero: the function answers with a negative number, which
    // callers have to tell apart from a real limit.
    EXPECT_LT(GetCombatTurnTimeLimit(), 0.0f);
}

TEST_F(COptionsInterfaceTest, CancelReachesTheOwnerAndLeavesTheFileAndTheValuesInForce) {
    // These values differ from those in force, so the test can tell the file, the clicks and the
    // running game apart.
    const OptionsRecord stored{0, 1, 1, 3, 4, 5, 2.0f};
    WriteSettings(stored);
    const std::string before = FileBytes();
    COptionsInterface screen;
    screen.SetOwner(ADDRESS_POPUP_MENU, -1);
    screen.Activate();
    Choose(screen, screen.GetSoundStepId(0));
    Choose(screen, screen.GetFigureButtonId(2));
    ClickWidget(screen.GetCancelButtonId());
    screen.Update();
    const std::vector<sGameMessage> closes = Take(ADDRESS_POPUP_MENU, -1);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(FileBytes(), before);
    // The detail is still the 1 from SetUp, neither the file's 0 nor the clicked 2: loading the
    // file into the screen does not apply it. The effects level stays at 99 for the same reason.
    EXPECT_EQ(state_.state.actorDetail, 1);
    EXPECT_EQ(frontEndServices_->sound.GetChannelVolume(SOUND_CHANNEL_EFFECTS), 99);
    // Opened again, the screen shows the file, not the cancelled edits.
    screen.Deactivate();
    screen.Activate();
    ExpectShows(screen, stored);
}

TEST_F(COptionsInterfaceTest, AClientFollowsTheHostsCombatSpeedAndTheServerSendsItsOwn) {
    WriteSettings(OptionsRecord{1, 2, 1, 7, 7, 4, 1.0f});
    // The network role is set before Activate, which decides there whether the combat speed comes
    // from the file or from the host.
    frontEndServices_->client = true;
    state_.state.networkGame = 1;
    state_.state.combatSpeed = 6.0f;
    COptionsInterface screen;
    screen.Activate();
    // The file says 1 and the host's value is 6; the host wins on a client.
    EXPECT_FLOAT_EQ(screen.GetRecord().combatSpeed, 6.0f);
    for (int32_t step = 0; step < 9; ++step) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(screen.GetCombatStepId(step)));
        ASSERT_NE(button, nullptr);
        // Only the host's step stays enabled, so a client has no other speed to click.
        EXPECT_EQ(button->IsDisabled(), step != 6) << step;
        EXPECT_EQ(button->IsSelected(), step == 6) << step;
    }
    // The host changes its speed while the screen is open. Update must move the light from step 6
    // to step 2 and disable step 6 again.
    state_.state.combatSpeed = 2.0f;
    screen.Update();
    EXPECT_TRUE(Lit(screen.GetCombatStepId(2)));
    EXPECT_FALSE(Lit(screen.GetCombatStepId(6)));
    EXPECT_TRUE(dynamic_cast<const cInterfaceButton*>(Manager().GetObject(screen.GetCombatStepId(6)))->IsDisabled());
    screen.Deactivate();

    frontEndServices_->client = false;
    frontEndServices_->server = true;
    RecordingSession session;
    frontEndServices_->session = &session;
    // The same screen is opened again as a server, so the state left from its time as a client
    // must not linger.
    screen.Activate();
    Choose(screen, screen.GetCombatStepId(7));
    ClickWidget(screen.GetAcceptButtonId());
    screen.Update();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].kind, 9);
    EXPECT_EQ(session.sent[0].target, -1);
    // The speed travels as text without decimals, and the exact match also proves that no
    // terminator was sent with it.
    EXPECT_EQ(session.sent[0].text, "7");
}

}  // namespace
