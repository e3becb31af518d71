#pragma once
// The state of a level in play: each logic step runs the World's update and each frame draws
// it. The state owns the World and the collision world that the loader made for it and
// deletes both when it goes. The HUD, its menus and the fade grow on this state with the GUI.
#include "app/game/DeathCameraTarget.h"
#include "app/game/FrameRateDisplay.h"
#include "app/game/GameState.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceHolder.h"
#include "gui/SpriteAnimPlayer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Actor;
class Campsite;
class Entity;
class ItemDef;
class HintTicker;
class PostEffect;
class KeyValue;
class KeyValueTable;
class Quest;
class QuestLinker;
class QuestStep;
class Stream;
class WritableStream;
class World;

namespace game::common::online::services {
class DynamicPricingDB;
}

class GS_GamePlay : public GameState, public InstanceHolder<GS_GamePlay> {
public:
    // HUD modes.
    static constexpr int32_t HudPlaying = 0;
    static constexpr int32_t HudMessage = 1;
    static constexpr int32_t HudMenu = 2;
    static constexpr int32_t HudEquipment = 3;
    static constexpr int32_t HudFastTravel = 5;
    static constexpr int32_t HudAreaTravel = 6;
    static constexpr int32_t HudDeathCamera = 7;
    static constexpr int32_t HudTitle = 8;
    static constexpr int32_t HudLevelUp = 9;
    static constexpr int32_t TitleMenu = 0;
    // The post-effect chain's nodes; the level's effects fill them.
    static constexpr size_t PostEffectSlots = 5;
    // The warm-up ends once its counter passes this.
    static constexpr int32_t WarmUpLastCount = 4;
    // The counter the loader leaves: no warm-up after a load.
    static constexpr int32_t WarmUpDoneCount = 5;

    // Reads the level's progress, or writes it for a new level.
    GS_GamePlay();
    ~GS_GamePlay() override;

    // The first time, listens to the pricing database's price events.
    void Enter() override;
    void Leave() override {}
    void Update() override;
    void Render() override;

    // A new mode clears the touches and the input; mode 0 hides a shown ad banner.
    void SetHudMode(int32_t mode);
    // The level, the post-effect chain when one is set, and the HUD over them; menus that show
    // the game behind them draw it too.
    void DrawScene();
    // Switches the HUD to its menu mode and asks the interface manager for the menu.
    void OpenMenu(int32_t menuId);
    // The in-game menu is the product store over the running game: opening it the first time
    // plays its sound, refreshes the catalogue's prices and builds the product list; a product
    // of 0 or more is selected. Closing only clears the open flag.
    void OpenInGameMenu(int32_t product);
    void CloseInGameMenu() { storeOpen = false; }
    // The screen fade. Kinds: 0 none, 1 black to clear, 2 clear to black, 3 like 1 from full
    // black whatever the strength; any other kind is opaque black. A duration below 1 ms is 1.
    static constexpr int32_t FadeNone = 0;
    static constexpr int32_t FadeIn = 1;
    static constexpr int32_t FadeOut = 2;
    static constexpr int32_t FadeInFromBlack = 3;
    void StartFade(int32_t kind, int32_t durationMs, float strength);
    // A fade in ends; any other kind holds its last picture, and during play (HUD mode 0, no
    // cinematic) turns into a fade in at once.
    void UpdateFade(int32_t dtMs);
    // Black over the frame with the fade's alpha, above the HUD sprites batched so far.
    void DrawFade();
    // The running fade's time has run out (also when no fade was started).
    bool IsFadeFinished() const { return fadeElapsedMs >= fadeDurationMs; }
    // The last drawn fade reached its end picture.
    bool IsFadeAtEnd() const { return fadeAtEnd; }
    // The colour (ARGB) DrawFade fills with.
    uint32_t FadeColour() const;
    // The menus of the travel HUD modes: the fast-travel menu and the campsite menu.
    static constexpr int32_t FastTravelMenu = 11;
    static constexpr int32_t CampsiteMenu = 12;
    void OpenFastTravelMenu();
    void OpenCampsiteMenu();
    // Enters or leaves cinematic mode: the global AI switch is off while it is on, the input
    // and the player's interaction are cleared, the looping sounds pause, the player is brought
    // to a neutral pose (and back), and the player's place becomes the triggers' reference point,
    // since the scene may move the player.
    void SetCinematic(bool on, bool skippable, bool noFastForward);
    // The skip button: a tap shows it for 5000 ms, a release on it fades out in 500 ms, and at
    // black the scene is fast-forwarded (or the death camera skipped) and fades back in.
    void UpdateCinematic(int32_t dtMs);
    void DrawCinematic();
    bool cinematicSkippable = false;
    bool cinematicNoFastForward = false;
    bool cinematicSkipRequested = false;
    bool resetCameraAfterCinematic = false;
    int32_t skipButtonMs = 0;
    static constexpr int32_t SkipButtonShowMs = 5000;
    // The HUD layout of the skip button: records 0 and 1 its skippable and unskippable looks,
    // 2 the button's zone and 3 its pressed look.
    static constexpr int32_t CinematicLayout = 3;
    // The global AI switch (AICharacter::globalAiEnabled) is on at start; cinematic mode clears
    // it while on, the scripts set it.
    // The campsite the campsite menu acts on, or null.
    Campsite* campsite = nullptr;

    // The pricing database's event of type 0: puts the new prices in the shop.
    void OnPricesEvent(game::common::EventPtr event);
    // The item id whose price is the upgrades' base price, not a shop entry.
    static constexpr int32_t UpgradeItemId = 217;
    static constexpr int32_t PercentPerFraction = 100;

    // The level's save table: the format version, the World's level state and the markers.
    void SaveLevelState(KeyValueTable& table, bool destroyQueued);
    // A table of another version is deleted and a fresh save requested; a level that is not
    // playable reads nothing. Either way the level fades in.
    void LoadLevelState(KeyValueTable& table);

    // The common progress: the player's saved state, the prompt switches and the tutorials.
    void SaveProfile(WritableStream& stream);
    // A record cut short keeps the values it did not reach; false then.
    bool LoadProfile(Stream& stream);
    // The quests' part: the HUD's control switches and the first-quest hint.
    void SaveControlFlags(WritableStream& stream) const;
    bool LoadControlFlags(Stream& stream);

    // The scripts' per-control switches, the virtual pad's first and the exit-quest button's
    // last; only the last two start on.
    static constexpr size_t ControlSwitchCount = 12;
    std::array<uint8_t, ControlSwitchCount> controlSwitches = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    uint8_t questHintPending = 0;
    uint8_t promptOnOddMissions = 1;
    uint8_t promptEveryFourthMission = 1;
    // Finished quest levels; the Game saves the count behind the control switches.
    int32_t missionsCompleted = -1;
    uint32_t tutorialsShown = 0;
    uint8_t tutorialMode = 0;
    // Shows the tutorial entry of slot n and sets the slot's bit. Nothing while the panel has a
    // queued entry, for a slot outside the table, or for a slot already shown (except slot 1 in
    // tutorial mode).
    static constexpr int32_t TutorialSlotCount = 16;
    static constexpr int32_t FirstQuestHintSlot = 15;
    void ShowTutorialOnce(int32_t n);
    // ShowTutorialOnce while the tutorial is new (tutorial 1 always is in tutorial mode); true
    // when it asked.
    bool ShowTutorialIfNew(int32_t n);
    // The tutorial entry the panel shows, -1 none.
    int32_t tutorialPage = -1;

    // Messages: kind 1 a timed box, 2 a dialog (a time of 0 waits for a tap), 3 a question
    // through the popup, 4 a title that fades in, holds and fades out.
    static constexpr int32_t MessageNone = 0;
    static constexpr int32_t MessageTimed = 1;
    static constexpr int32_t MessageDialog = 2;
    static constexpr int32_t MessageQuestion = 3;
    static constexpr int32_t MessageTitle = 4;
    void ShowMessage(const std::string& text, int32_t kind, int32_t value);
    void StartQuestion(const std::string& question, const std::string& yes, const std::string& no,
                       const std::string& extra);
    void HideMessage();
    int32_t GetMessageKind() const { return messageKind; }
    const std::string& GetMessageText() const { return messageText; }
    int32_t GetMessageTimerMs() const { return messageTimerMs; }
    float GetTitleAlpha() const { return titleAlpha; }
    // One world step of the shown message; its end hides it.
    void UpdateMessage(int32_t dtMs);
    // The message's HUD layout over the scene.
    void DrawMessage();
    // The question's answer once it closed: 0 yes, 1 no.
    int32_t questionAnswer = 0;
    void OpenEquipmentMenu();
    void OpenEquipmentFromQuest();
    void OpenLootMenu(const ItemDef* item);
    // The bag tab with the bag-full note over it, for an item that does not fit.
    void OpenFullBagMenu();
    void ReturnToPlay();
    void ResetHudState();
    // Tutorials by entry of the tutorial table.
    void ShowTutorial(int32_t entry);
    void CleanTutorials();
    void SetTutorialMode(bool on) { tutorialMode = on ? 1 : 0; }
    // Whether the tutorial panel is done (the scripts wait for it).
    bool IsTutorialFinished() const { return !tutorialShowing; }
    // A tutorial is up that stops play until it is done.
    bool IsTutorialHoldingPlay() const { return tutorialShowing && !tutorialKeepsPlaying; }
    // The quest panel: the offer screen, the finished and the stopped quest.
    void ShowQuestInterface(QuestLinker* linker);
    void FinishQuest(QuestLinker* linker);
    void StopQuest(QuestLinker* linker, int32_t flag);
    void OnQuestOfferClosed(bool accept, bool confirm, bool save);
    void StartAcceptedQuest();
    int32_t questResult = 0;
    bool questEnded = false;
    bool questFinished = false;
    // The result screen's answers: a retry taken, the follow-up prompt asked for once no menu
    // is open, and the quest offered again.
    bool retryAccepted = false;
    bool followUpPopupRequested = false;
    bool questReoffer = false;
    // The offer screen's answer, kept for the step that starts the accepted quest.
    bool offerAccepted = false;
    bool saveOnAccept = false;
    // The objective: the step the play follows or the quest it is tied to, routed on the
    // minimap; null clears it.
    void SetCurrentStep(QuestStep* step);
    void SetLinkedQuest(QuestLinker* linker);
    // The quest-teleport button over the HUD: drawn, and pressed to fade out and go to the
    // objective, which the step completes once the fade is over.
    void DrawQuestTeleportButton();
    void HandleQuestTeleportButton(int32_t dtMs);
    void CompleteQuestTeleport();
    bool questTeleportPending = false;
    // The first-quest hint, once the fade is over and no quest runs.
    void CheckFirstQuestHint();
    const SpriteAnimPlayer& GetQuestButtonAnim() const { return questButtonAnim; }
    void SetLevelUpPending() { levelUpPending = true; }
    // The result screen's follow-up prompt, once it was asked for and no menu or panel shows.
    void ShowResultFollowUp();
    // The scripts' start countdown of 4000 ms with its sounds.
    void StartCountdown();
    bool IsCountdownFinished() const;
    // One world step of the countdown with its second ticks and its start sound.
    void UpdateCountdown(int32_t dtMs);
    void DrawCountdownText() const;
    bool countdownActive = false;
    int32_t countdownMs = 0;
    // Marks entity with icon frame (add) or takes its mark away; five marks at most.
    // Adding first takes the entity's mark away and then takes the first free slot; with all
    // five taken nothing is added. A slot freed keeps its frame.
    void SetMarker(Entity* entity, bool add, int32_t frame);
    // An entity that goes leaves the markers, the focus of the render settings and of the HUD,
    // the killer, the death camera and the quest links.
    void OnEntityGone(const Entity* entity);
    // Render settings the scripts store; no pass of the game uses them.
    void SetDofEnabled(bool on) { dofEnabled = on; }
    void DofFocusOnEntity(Entity* entity, float range);
    void DofFocusOnDistance(float distance, float range);
    void SetPSCutoff(bool on);
    static constexpr float DefaultDofRange = 10.0f;
    static constexpr float DefaultDofFocusDistance = 1.0f;
    bool dofEnabled = false;
    // The player once there is one.
    Entity* dofFocusEntity = nullptr;
    float dofRange = DefaultDofRange;
    float dofFocusDistance = DefaultDofFocusDistance;
    // The host's free-cash offers, asked for in the player's language.
    void LoadFreeCashOffers();
    bool IsFreeCashReady() const;
    void ShowFreeCashOffers();
    // Cinematic mode's flags and the skip button's looks.
    void SetCinematicFlags(bool on, bool skippable);
    // The death camera (HUD mode 7): it orbits the fallen player, turns to the killer, fades
    // out and reloads the save, or stops the quest the player died in.
    void UpdateDeathCamera(int32_t dtMs);
    void SkipDeathCamera();
    // The item offer the death camera opens at its start (popup kind 4, the revive list).
    void ShowReviveOffer();
    void DrawDeathMessage();
    static constexpr int32_t DeathMessageFirstText = 9336;
    static constexpr int32_t DeathMessageLastText = 9344;
    Entity* killer = nullptr;
    int32_t deathPhase = 0;
    int32_t deathTimerMs = 0;
    Entity* dyingCamera = nullptr;
    float orbitAngle = 0.0f;
    int32_t deathTextId = 0;
    bool continueChosen = false;
    // The quest that ran when the death camera's fade ended: its failure replaces the reload.
    Quest* questAtDeath = nullptr;
    // The pose the death camera shows, which the level's "DyingCamera" follows.
    DeathCameraTarget deathCameraController;

    // The quest the quest screen or the mission-complete screen shows, or null.
    QuestLinker* questPanelLinker = nullptr;
    // The quest step the play follows and the linker the play is tied to, or null: a quest
    // starts only when it owns both.
    QuestStep* currentQuestStep = nullptr;
    QuestLinker* linkedQuestLinker = nullptr;
    // The modal layers: the quest panel, the tutorial panel and the product store.
    bool questPanelActive = false;
    bool questOfferMode = false;
    bool questPanelSuspended = false;
    bool tutorialShowing = false;
    bool tutorialKeepsPlaying = false;
    bool cinematic = false;
    // Cinematic mode with the AI held: the player and the AI stand still.
    bool IsCinematicActive() const;
    // The lock puzzle's settings from the chest that opens it; opening clears the success flag
    // and the puzzle board sets it when the lock is solved.
    int32_t lockPuzzleMaxMoves = 0;
    int32_t lockPuzzleMinMoves = 0;
    int32_t lockPuzzleTries = 0;
    bool lockPuzzleSolved = false;
    // The debug switch of the frame counter ("%d fps") over the gameplay view.
    static inline bool showFrameCounter = false;
    FrameRateDisplay frameRateDisplay;
    // While set, the player, his mount and his turret keep at least 1 health and the player's
    // damage over time waits (the receivers ask through their hook).
    uint8_t noDeath = 0;
    // Passed inverted to the World's update.
    bool worldFrozen = false;
    // Set by the player's level-up: the next step shows the level-up screen with its sound.
    bool levelUpPending = false;
    // Whether the HUD's horse button may call the horse (in tutorial mode its control switch
    // must be on too).
    bool horseCallsAllowed = true;
    // The player died, by target's hand or of something else (null): the death camera starts
    // and the focus is target.
    void SetFocusTarget(Entity* target);
    // The focus with the colour (ARGB) of its outline.
    void SetFocus(Entity* target, uint32_t argb) {
        focusTarget = target;
        focusColour = argb;
    }
    uint32_t GetFocusColour() const { return focusColour; }
    Entity* GetFocusTarget() const { return focusTarget; }
    std::array<std::unique_ptr<PostEffect>, PostEffectSlots> postEffects;

    static constexpr size_t MarkerCount = 5;
    static constexpr int32_t NoFrame = -1;
    struct Marker {
        Entity* entity = nullptr;
        int32_t frame = NoFrame;
    };
    std::array<Marker, MarkerCount>& GetMarkers() { return markers; }
    // The marks' icons over their objects (frames of sprite 1), unless the view to an object is
    // blocked; icons of frame 89 fade while their object is the lock-on target.
    void DrawWorldMarkers();
    // An icon's scale at a distance from the camera: 1 up to 5 units, 0.5 from 20.
    static float MarkerScale(float distance);
    float markerAlpha = 1.0f;
    int32_t markerPhaseMs = 0;

    int32_t GetHudMode() const { return hudMode; }
    int32_t GetFadeKind() const { return fadeKind; }
    // The running fade's time left.
    int32_t GetFadeMs() const { return fadeDurationMs - fadeElapsedMs; }
    bool IsStoreOpen() const { return storeOpen; }
    void SetStoreOpen(bool open) { storeOpen = open; }
    HintTicker* GetHintTicker() const { return hintTicker.get(); }
    bool IsVersionCheckPending() const { return versionCheckPending; }

    // Set by the interruption (on, counter 0) and the loader (off, counter 5).
    static bool warmUp;
    static int32_t warmUpCounter;
    // Set while the host shows an advertisement banner.
    static bool adBannerShown;
    // Asks the next screen that shows the banner to show it again with its own placement.
    static bool adReshowRequested;

private:
    // The step's work between the warm-up's switch of the HUD mode and its restore.
    void RunStep();
    // Once the server configuration is there, the first step after it reads the latest
    // version and does nothing else; true for that step.
    bool CheckVersionOnce();
    void ReadMarkers(KeyValue& blob, World& world);
    void ForgetMarker(const Entity* entity);
    // Steps 4 to 5 of a step: true when the store or the popup took the step.
    bool UpdateStoreOrPopup();
    // The HUD mode's part of a step: the player, the tutorial, the death camera or the menus.
    void UpdateMode();
    // The level-up screen once no cinematic and no script thread runs.
    void ShowPendingLevelUp();
    // The tutorial panel's step; its end closes it unless another entry waits.
    void UpdateTutorial();
    // The world, the quest panels, the minimap and the aim model.
    void UpdateWorldAndPanels();
    void PlaceListenerAtCamera();
    bool WorldRuns() const;
    // The modal layers of a frame, over or in place of the scene.
    void DrawLayers();
    void ClearInput();
    // The on-foot HUD layout's and the notification banner's step, with the level's opening
    // objective queued on the first step in play; the player controller's gameplay HUD over the
    // scene.
    void UpdateHudLayer();
    void DrawHudLayer();
    // While cinematic: a race's racers' tags and its start countdown.
    void DrawCinematicRace();
    // The death camera's eye and rotation for this step, which the level's death camera shows.
    void PlaceDeathCamera(const Actor& player, const Vec3& eyeOffset, const Vec3& lookOffset);

    int32_t hudMode = HudPlaying;
    int32_t messageKind = MessageNone;
    // A copy: the caller's text may go before the message does.
    std::string messageText;
    int32_t messageTimerMs = 0;
    float titleAlpha = 0.0f;
    // The message has ended: kind 0 and the HUD back to play.
    void EndMessage();
    // Whether a quest is running for the menus' music.
    bool QuestRuns() const;
    // The quest-teleport button shows: an objective and its control switch.
    bool QuestTeleportShown() const;
    int32_t fadeKind = FadeNone;
    int32_t fadeElapsedMs = 0;
    int32_t fadeDurationMs = 0;
    float fadeStrength = 0.0f;
    bool fadeAtEnd = false;
    std::array<Marker, MarkerCount> markers{};
    bool storeOpen = false;
    bool firstWorldUpdate = true;
    std::unique_ptr<HintTicker> hintTicker;
    Entity* focusTarget = nullptr;
    uint32_t focusColour = 0;
    // The quest-teleport button. Its sprite and place come from HUD layout 0 (records 20 and
    // 70), which the loader has read when the state is made; without it the button has no sprite
    // and stays stopped.
    SpriteAnimPlayer questButtonAnim;
    void PlaceQuestButton();
    bool listenerRegistered = false;
    bool versionCheckPending = false;
    bool openingObjectiveQueued = false;
    std::unique_ptr<game::common::online::services::DynamicPricingDB> pricing;
};
