#pragma once
// The demo game run into play, with the gameplay state and the player at hand.
#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/objects/InteractionComponent.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/TextRenderer.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DemoGameplayTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
    }

    // The line with this text in the frame drawn now, when the frame draws it.
    std::optional<TextRenderer::DrawnText> DrawnInNextFrame(const std::string& text) {
        TextRenderer* texts = TextRenderer::GetInstance();
        texts->ClearDrawnTexts();
        Frame();
        const auto& drawn = texts->GetDrawnTexts();
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const auto& line) { return line.text == text; });
        if (found == drawn.end()) return std::nullopt;
        return *found;
    }

    // The frames from first (count of them) of the sprite bank's sheet that the next frame
    // paints.
    std::set<int32_t> SheetFramesPaintedInNextFrame(int32_t sheetEntry, int32_t first,
                                                    int32_t count) {
        std::vector<SpritePaint> paints;
        SetSpritePaintLog(&paints);
        Frame();
        SetSpritePaintLog(nullptr);
        const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(sheetEntry);
        std::set<int32_t> painted;
        for (const SpritePaint& paint : paints)
            if (paint.sprite == sheet && paint.frame >= first && paint.frame < first + count)
                painted.insert(paint.frame);
        return painted;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The player stands at the place, at rest, facing as he did.
    void Place(const Vec3& at) {
        player->SetTransform(at, *player->GetRotation(), player->GetScale());
        player->ResetMotion();
    }

    // Whether the World's logic ran in the next step: it hands the player's current
    // interaction over to the previous one.
    bool WorldRunsInAStep() {
        player->currentInteraction = &probe;
        player->previousInteraction = nullptr;
        Frame();
        const bool ran = player->previousInteraction == &probe;
        player->currentInteraction = player->previousInteraction = nullptr;
        return ran;
    }

    GS_GamePlay* gameplay = nullptr;
    Player* player = nullptr;
    InteractionComponent probe;
};
