/*
 * Builds an item card's layout by walking the record numbers from 0 to the card's last element and
 * adding one record for each. Three sets made from the card's own constants choose between panel,
 * group and button, and the rest become sprites. Since a record is found by its position, no
 * number may be skipped.
 */
#include "tools/lib/ItemCardLayout.h"

#include "gui/InterfaceLevel.h"
#include "gui/hud/GuiItemCard.h"
#include "tools/lib/LayoutWriter.h"

#include <set>

namespace {

constexpr int16_t PanelWidthWords = 800;
constexpr int16_t PanelHeightWords = 600;
// Added to the record number, this gives each button a text of its own: button record 12 would get
// text 1012.
constexpr int16_t ButtonTextBase = 1000;

} // namespace

std::vector<uint8_t> BuildItemCardLayout(const std::map<int32_t, int16_t>& frames) {
    using Card = GuiItemCard;
    // Where the card's constant names the group, the panel is the record just before it, hence the
    // entries with - 1. The constants without it name the panel itself, and the same five names
    // stand unchanged among the groups below.
    const std::set<int32_t> panels = {0,
                                      Card::ClearedPanel,
                                      Card::CountdownPanelA,
                                      Card::CountdownPanelB,
                                      Card::TimerPanel - 1,
                                      Card::PricePanelA,
                                      Card::PricePanelB,
                                      Card::PricePanelC,
                                      Card::PricePanelD,
                                      Card::NamePanelWithDescription - 1,
                                      Card::NamePanelWithoutDescription - 1,
                                      Card::DescriptionPanel - 1,
                                      Card::CountPanel - 1};
    // Each group follows the panel it belongs to.
    const std::set<int32_t> groups = {1,
                                      Card::LevelTextPanel,
                                      Card::CoinButtonPanel,
                                      Card::CashButtonPanel,
                                      Card::TimerPanel,
                                      Card::LockedPricePanel,
                                      Card::NamePanelWithDescription,
                                      Card::NamePanelWithoutDescription,
                                      Card::DescriptionPanel,
                                      Card::CountPanel};
    const std::set<int32_t> buttons = {Card::MainButton,    Card::ClaimButton, Card::EquipAction,
                                       Card::UpgradeAction, Card::UseAction,   Card::DiscardAction,
                                       Card::CloseButton};
    LayoutWriter writer;
    // The bound is inclusive: FreeCashC is the last record written, so an element numbered above
    // it needs a new bound.
    for (int32_t r = 0; r <= Card::FreeCashC; ++r) {
        // A number in more than one set takes the first kind tested here: panel, then group, then
        // button.
        if (panels.count(r)) {
            const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
            writer.SetWord(panel, "width", PanelWidthWords);
            writer.SetWord(panel, "height", PanelHeightWords);
        } else if (groups.count(r)) {
            writer.Add(InterfaceLevel::GroupRecord, 0, 0);
        } else if (buttons.count(r)) {
            const size_t button = writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
            writer.SetWord(button, "text", int16_t(ButtonTextBase + r));
        } else {
            const size_t sprite = writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
            // Only sprites look at the frames, so an entry given for a panel, group or button
            // number has no effect.
            const auto frame = frames.find(r);
            writer.SetWord(sprite, InterfaceLevel::SpriteFrameWord,
                           frame == frames.end() ? 0 : frame->second);
            // Written for every sprite, also those with a chosen frame, so that the frame stands
            // still.
            writer.SetWord(sprite, InterfaceLevel::SpriteAnimWord, -1);
        }
    }
    return writer.Build();
}
