// The race's HUD: name tags over the field and the player during the countdown, the countdown
// figure, and the standings list once the race is under way. It only reads the race.
#include "engine/core/TextTable.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/objects/RaceDef.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/Sprite.h"
#include "gui/SpriteBank.h"
#include "gui/TextRenderer.h"
#include "scene/graph/CameraNode.h"

#include <cstdio>
#include <string>

namespace {

// The anchors are bit flags and are combined with |, as in AnchorCentre | AnchorMiddle.
constexpr int32_t AnchorCentre = 1;
constexpr int32_t AnchorMiddle = 2;
constexpr int32_t AnchorRight = 8;
constexpr int32_t TagFont = 3;
constexpr int32_t FigureFont = 1;
constexpr int32_t TagSprite = 1;
constexpr int32_t RowSprite = 2;
constexpr int32_t TagFrame = 207;
constexpr int32_t PlayerRowFrame = 106;
constexpr int32_t RowFrame = 107;
constexpr int32_t CountdownLayout = 0;
constexpr int32_t CountdownRecord = 37;
constexpr int32_t RankingLayout = 1;
constexpr int32_t RankingRecord = 15;
constexpr int32_t StartTextId = 605;
// Added to the character's height in world units before projection, so the tag's distance on
// screen shrinks as the character gets further away.
constexpr float TagRaise = 3.0f;
constexpr float TagScale = 0.5f;
constexpr int32_t FirstLineOffset = 20;
constexpr int32_t LeaderColour = 5;
constexpr int32_t PlayerColour = 4;
constexpr int32_t PlainColour = 0;
// Over each second the figure grows from nothing to GrowthEnd and fades out.
constexpr float GrowthEnd = 3.33f;
// Negative because the milliseconds count down: over 1000 ms it takes the whole of GrowthEnd away,
// so the figure is small at the start of a second and largest at its end.
constexpr float GrowthPerMs = -0.0033333334f;
// The reciprocal of GrowthEnd, which maps the growth to a fade from 0 to 1. The two have to change
// together.
constexpr float FadePerGrowth = 0.3003003f;

const char* NameOf(const Entity* e) {
    const auto* actor = dynamic_cast<const Actor*>(e);
    const TextTable* texts = TextTable::GetInstance();
    const char* text =
        actor && texts && actor->nameTextId >= 0 ? texts->GetText(actor->nameTextId) : nullptr;
    // A character without a name, or without a mount, shows an empty line.
    return text ? text : "";
}

const Entity* MountOf(const Entity* e) {
    const auto* actor = dynamic_cast<const Actor*>(e);
    return actor ? actor->ridden : nullptr;
}

GuiLevel* Layout(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

Sprite* HudSprite(int32_t index) {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(index) : nullptr;
}

// Read from the figure font alone, but the answer also scales the spacing in the standings.
bool FontsAtHalfSize(TextRenderer& text) {
    const Font* font = text.GetFont(FigureFont);
    return font && font->GetHalfFactor() < 1.0f;
}

// A standings row uses both fonts, the figure font for the place and the tag font for the names,
// so both must change colour.
void SetRowColour(TextRenderer& text, int32_t colour) {
    for (int32_t f : {TagFont, FigureFont})
        if (Font* font = text.GetFont(f)) font->SetColor(colour);
}

// Draws nothing for a missing character or a point that cannot be projected. The rider's name
// stands above the mount's, FirstLineOffset apart.
void DrawTag(const Entity* who, const Entity* mount, const CameraNode& camera, Sprite& sprite,
             TextRenderer& text, float scale) {
    const Vec3* at = who ? who->GetPosition() : nullptr;
    if (!at) return;
    Vec3 screen;
    if (!camera.WorldToScreen(Vec3{at->x, at->y, at->z + TagRaise}, screen)) return;
    const float x = screen.x * scale, y = screen.y * scale;
    sprite.PaintFrameF(TagFrame, x, y, 0);
    text.DrawString(NameOf(who), int32_t(x), int32_t(y) - FirstLineOffset,
                    AnchorCentre | AnchorMiddle, TagFont, 0, 0, 1);
    text.DrawString(NameOf(mount), int32_t(x), int32_t(y), AnchorCentre | AnchorMiddle, TagFont, 0,
                    0, 0);
}

} // namespace

void RaceDef::DrawRacerNames() const {
    Sprite* sprite = HudSprite(TagSprite);
    TextRenderer* text = TextRenderer::GetInstance();
    const CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* camera = cameras ? cameras->GetCameraNode() : nullptr;
    if (!sprite || !text || !camera) return;
    sprite->SetScale(TagScale, TagScale, 1.0f);
    const float scale = GetGuiSettings().uiPositionScale;
    // Goes through racers because runningRacers stays empty until the countdown is over. A rider
    // who has left the level is a null here, and DrawTag skips it.
    for (const Racer& r : racers) DrawTag(r.rider, r.mount, *camera, *sprite, *text, scale);
    if (const Player* player = Trigger::WorldPlayer())
        DrawTag(player, MountOf(player), *camera, *sprite, *text, scale);
}

void RaceDef::DrawCountdown() const {
    DrawCountdownText(countdownMs);
}

// Shows whole seconds above 1000 ms, so 3500 gives "3", and the start text from 1000 down to 1.
// Update releases the field at 999, so that text is seen while the race is already under way.
void RaceDef::DrawCountdownText(int32_t ms) {
    GuiLevel* layout = Layout(CountdownLayout);
    TextRenderer* text = TextRenderer::GetInstance();
    Font* font = text ? text->GetFont(FigureFont) : nullptr;
    if (!layout || !font || ms <= 0) return;
    const int32_t px = layout->GetWord(CountdownRecord, 2) / 2;
    const int32_t py = layout->GetWord(CountdownRecord, 3) / 2;
    char figure[16];
    const char* shown = figure;
    if (ms > 1000) {
        std::snprintf(figure, sizeof figure, "%d", ms / 1000);
    } else {
        const TextTable* texts = TextTable::GetInstance();
        const char* start = texts ? texts->GetText(StartTextId) : nullptr;
        shown = start ? start : "";
    }
    // At 2999 ms t is about 0 and the alpha 255; at 2500 t is about 1.66 and the alpha 127; at
    // 2000 t is 3.33 and the figure has faded out.
    const float t = GrowthEnd + float(ms % 1000) * GrowthPerMs;
    font->SetAlpha(int32_t((1.0f - t * FadePerGrowth) * 255.0f));
    const bool half = FontsAtHalfSize(*text);
    GlesSprite* sprite = text->GetFontSprite(FigureFont);
    // Either way the figure is drawn at 2t times its resting size, because half-size fonts rest at
    // 0.5 and the others at 1.
    if (sprite) sprite->SetScale(half ? t : 2.0f * t, half ? t : 2.0f * t, 1.0f);
    text->DrawString(shown, px, py, AnchorCentre | AnchorMiddle, FigureFont, 0, 0, 0);
    // The font and its sprite are shared with other text, so scale and alpha go back to their
    // resting values after the draw.
    const float rest = half ? 0.5f : 1.0f;
    if (sprite) sprite->SetScale(rest, rest, 1.0f);
    font->SetAlpha(Font::OpaqueAlpha);
}

// Merges three sources into one list: arrivals first, then the player at playerRank while still on
// the course, and running racers in the remaining rows. With three racers, one arrival and
// playerRank 2, the rows are the arrival, the first running racer, the player and the second
// running racer.
void RaceDef::DrawRanking() const {
    Sprite* sprite = HudSprite(RowSprite);
    GuiLevel* layout = Layout(RankingLayout);
    TextRenderer* text = TextRenderer::GetInstance();
    if (!sprite || !layout || !text) return;
    int32_t rx = 0, ry = 0, rw = 0, h = 0;
    // Only the height is used. Half of it is the distance between rows, for the player's frame and
    // the others alike.
    sprite->GetFrameRectEx(PlayerRowFrame, 0, &rx, &ry, &rw, &h);
    const auto step = int32_t(0.5f * float(h));
    const float x0 =
        0.5f * float(layout->GetWord(RankingRecord, 2) + layout->GetWord(RankingRecord, 5));
    float y = 0.5f * float(layout->GetWord(RankingRecord, 3)) + 0.5f * float(step);
    const Font* figureFont = text->GetFont(FigureFont);
    const float c = FontsAtHalfSize(*text) ? 0.5f : 1.0f;
    const float space = figureFont ? figureFont->GetCharWidth(' ') : 0.0f;
    const Entity* player = Trigger::WorldPlayer();
    size_t nextRunning = 0;
    const size_t rows = racers.size() + 1;
    for (size_t r = 0; r < rows; ++r) {
        const Entity* entry = nullptr;
        bool isPlayer = false;
        if (r < arrivals.size()) {
            entry = arrivals[r];
            isPlayer = entry == player;
        } else if (r == playerRank && playerPathIndex < path.size()) {
            entry = player;
            isPlayer = true;
        } else if (nextRunning < runningRacers.size()) {
            entry = runningRacers[nextRunning++];
        }
        // Rows can stay empty, for instance during the countdown when nobody is running yet. y is
        // not moved for them, so the drawn rows close up.
        if (!entry) continue;
        if (isPlayer) SetRowColour(*text, r == 0 ? LeaderColour : PlayerColour);
        sprite->PaintFrameF(isPlayer ? PlayerRowFrame : RowFrame, x0, y, 0);
        char place[16];
        std::snprintf(place, sizeof place, "%d", int32_t(r + 1));
        text->DrawString(place, int32_t(x0), int32_t(y - 2.0f), AnchorMiddle, FigureFont, 0, 0, 1);
        const std::string names = std::string(NameOf(entry)) + "\n" + NameOf(MountOf(entry));
        // The names are right-aligned and end one space width to the left of the place number,
        // with that space halved for half-size fonts.
        text->DrawString(names.c_str(), int32_t(x0 - c * space), int32_t(y),
                         AnchorMiddle | AnchorRight, TagFont, 0, 0, 1);
        // Reset after a row so that the player's colour does not carry over to the next one.
        SetRowColour(*text, PlainColour);
        y += float(step);
    }
    SetRowColour(*text, PlainColour);
}
